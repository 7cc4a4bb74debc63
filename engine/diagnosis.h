// The operation that runs one diagnosis, over the records of records.h.
#pragma once

#include "records.h"

#include "code_name.h"
#include "nickname_catalogue.h"
#include "random_source.h"
#include "saying_catalogue.h"
#include "special_move_catalogue.h"
#include "text_operations.h"

namespace kokoro::engine {

// Runs one diagnosis: draws exactly four numbers from the source, in the order
// nickname slot, special-move slot, code number, saying slot. A faulty source
// stops it with ArithmeticError before anything further is drawn.
Diagnosis Diagnose(const Profile&, RandomSource&);

} // namespace kokoro::engine
