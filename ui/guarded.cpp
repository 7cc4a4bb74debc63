// How an error raised by one of the program's commands is reported: in a box, the program going on.
#include "guarded.h"

#include <QMessageBox>

namespace kokoro::ui {

void reportError(QWidget* parent, const std::exception& error) {
    QMessageBox::critical(parent, QStringLiteral("ココロミトオス"),
                          QStringLiteral("エラーが起きたため、この操作を中止しました。\n%1")
                              .arg(QString::fromUtf8(error.what())));
}

} // namespace kokoro::ui
