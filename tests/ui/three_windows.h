// The program's three windows, made as the program makes them, for tests that look at each.
#pragma once

#include "diagnosis.h"
#include "id_card_window.h"
#include "input_window.h"
#include "result_window.h"

#include <memory>
#include <vector>

enum class WindowKind { Input, Result, Card };

// A window of that kind, owned by the caller: its close box hides it instead of deleting it.
inline std::unique_ptr<kokoro::toolkit::TopLevelWindow>
makeWindow(WindowKind kind, kokoro::engine::RandomSource& source) {
    std::unique_ptr<kokoro::toolkit::TopLevelWindow> window;
    switch (kind) {
    case WindowKind::Input:
        window = std::make_unique<kokoro::ui::InputWindow>(source);
        break;
    case WindowKind::Result:
        window = std::make_unique<kokoro::ui::ResultWindow>();
        break;
    case WindowKind::Card:
        window = std::make_unique<kokoro::ui::IdCardWindow>();
        break;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

// All three, the input window first, then the result window and the card.
inline std::vector<std::unique_ptr<kokoro::toolkit::TopLevelWindow>>
makeAllWindows(kokoro::engine::RandomSource& source) {
    std::vector<std::unique_ptr<kokoro::toolkit::TopLevelWindow>> windows;
    for (const WindowKind kind : {WindowKind::Input, WindowKind::Result, WindowKind::Card}) {
        windows.push_back(makeWindow(kind, source));
    }
    return windows;
}
