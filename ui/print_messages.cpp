// What the user is told of a print that did not print.
#include "print_messages.h"

namespace kokoro::ui {

namespace {

using kokoro::platform::PrintFailure;

// An empty reason adds no line break, so a message never ends in a blank line.
QString withReason(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
}

// Shared by two paths: a failure that is itself a time-out, and another failure whose outcome says
// the server also timed out, where this becomes the reason line.
QString notAnswering() {
    return QStringLiteral("プリンタのサーバ（CUPS）が%1秒待っても応答しませんでした。")
        .arg(kokoro::platform::PrintJob::TimeoutSeconds);
}

// The texts that need at most the printer's name. The switch has no default, so a compiler that
// checks enum switches can point out a new failure without a text here.
QString failureText(PrintFailure failure, const QString& printer) {
    switch (failure) {
    case PrintFailure::None:
        return {};
    case PrintFailure::NoPrintSystem:
        return QStringLiteral("印刷に使うライブラリ（CUPS の libcups）を読み込めないため、印刷"
                              "できません。");
    case PrintFailure::NoDefaultPrinter:
        return QStringLiteral("既定のプリンタが設定されていません。");
    case PrintFailure::ServerTimedOut:
        return notAnswering();
    // Empty because the text names the server, which is not passed in; the overload taking the
    // whole outcome answers this case before it gets here, and likewise PaperTooSmall.
    case PrintFailure::ServerUnreachable:
        return {};
    case PrintFailure::NeedsSignIn:
        return QStringLiteral("プリンタ「%1」はサインイン（ユーザ名とパスワード）を求めていますが、"
                              "このプログラムからはサインインできません。")
            .arg(printer);
    case PrintFailure::PaperTooSmall:
        return {};
    case PrintFailure::PrinterStateUnknown:
        return QStringLiteral("プリンタ「%1」の状態を確かめられませんでした。").arg(printer);
    case PrintFailure::PrinterStopped:
        return QStringLiteral("プリンタ「%1」が停止しているか、エラーの状態です。").arg(printer);
    case PrintFailure::CannotStart:
        return QStringLiteral("プリンタへの出力を始められませんでした。");
    case PrintFailure::NotSent:
        return QStringLiteral("印刷ジョブをプリンタに送れませんでした。");
    case PrintFailure::SendUnconfirmed:
        return QStringLiteral("プリンタ「%1」が印刷ジョブを受け取り終えたか確かめられなかったため、"
                              "印刷ジョブを取り消しました。")
            .arg(printer);
    case PrintFailure::JobStateUnknown:
        return QStringLiteral("プリンタ「%1」の印刷ジョブがどうなったか確かめられませんでした。")
            .arg(printer);
    case PrintFailure::JobVanished:
        return QStringLiteral("プリンタ「%1」の印刷ジョブがどうなったか確かめられませんでした。\n"
                              "印刷ジョブは、印刷されたかどうかを残さずにサーバ（CUPS）の記録から"
                              "消えました。")
            .arg(printer);
    case PrintFailure::Aborted:
        return QStringLiteral("プリンタ「%1」が印刷を中止しました。").arg(printer);
    case PrintFailure::Cancelled:
        return QStringLiteral("プリンタ「%1」の印刷ジョブが取り消されました。").arg(printer);
    case PrintFailure::Held:
        return QStringLiteral("プリンタ「%1」で印刷できず、印刷ジョブは保留されました。")
            .arg(printer);
    }
    return {};
}

// The failures whose text tells more than the printer's name.
QString failureText(const kokoro::platform::PrintOutcome& outcome) {
    switch (outcome.failure) {
    // A cancelled job is no longer held, so this text replaces the general one, which would say
    // that it still is.
    case PrintFailure::Held:
        if (outcome.waitingJobCancelled) {
            return QStringLiteral("プリンタ「%1」で印刷できず、保留された印刷ジョブを取り消しまし"
                                  "た。")
                .arg(outcome.printer);
        }
        break;
    // Here the general text stays true after the cancellation, so the news of it is added as a
    // second line.
    case PrintFailure::NeedsSignIn:
        if (outcome.waitingJobCancelled) {
            return failureText(outcome.failure, outcome.printer) + QLatin1Char('\n') +
                   QStringLiteral("サインインを待って保留された印刷ジョブは取り消しました。");
        }
        break;
    case PrintFailure::ServerUnreachable:
        return QStringLiteral("プリンタのサーバ（CUPS）「%1」に%2秒待ってもつながりませんでした。")
            .arg(outcome.server)
            .arg(kokoro::platform::PrintJob::TimeoutSeconds);
    // Sizes are rounded to whole millimetres: a paper of 99.6 by 148.0 is shown as 100 × 148 mm.
    case PrintFailure::PaperTooSmall:
        return QStringLiteral("プリンタ「%1」の用紙（%2 × %3 mm）が小さすぎて、実寸では印刷"
                              "できません。")
            .arg(outcome.printer)
            .arg(outcome.paper.width(), 0, 'f', 0)
            .arg(outcome.paper.height(), 0, 'f', 0);
    default:
        break;
    }
    // Reached by the default and by the cases that break; passing the failure and the printer
    // picks the other overload, so this does not call itself.
    return failureText(outcome.failure, outcome.printer);
}

} // namespace

// Builds the message from up to three parts: the failure, its reason, and a warning that the job
// may still print.
Outcome printOutcome(const kokoro::platform::PrintOutcome& outcome) {
    if (outcome.printed()) {
        return {true, QString()};
    }
    // A server time-out takes the place of the outcome's own reason, which is then not shown.
    const QString told =
        withReason(failureText(outcome), outcome.serverTimedOut ? notAnswering() : outcome.reason);
    // The warning changes only the text; whether the end is unknown is passed on separately.
    return {false,
            outcome.mayStillPrint
                ? withReason(told, QStringLiteral("印刷ジョブを取り消せたかどうか確かめられず、"
                                                  "あとで印刷されることがあります。"))
                : told,
            outcome.unknown()};
}

} // namespace kokoro::ui
