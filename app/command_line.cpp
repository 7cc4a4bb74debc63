// The program's command line: --help and --version, read before any display is looked for.
#include "command_line.h"

#include "program_arguments.h"
#include "standard_streams.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kokoro::app {

namespace {

constexpr const char* Usage = "Usage: kokoromitoosu [OPTION]\n"
                              "ココロミトオス, a mock diagnosis of your name, in Japanese.\n"
                              "Without an option it opens its input window on the display.\n"
                              "\n"
                              "  -h, --help     show this help and exit\n"
                              "  -v, --version  show the version and exit\n";

// An answer that could not be shown whole (stdout on a full disk) ends with a failure.
int answerAsked(std::string_view text) {
    return showAnswer(text, Answer::Asked) ? 0 : 1;
}

int wrongCommandLine(const QString& problem) {
    showAnswer("kokoromitoosu: " + problem.toStdString() +
                   "\nTry 'kokoromitoosu --help' for more information.\n",
               Answer::Refused);
    return 2;
}

// In single quotes, unless every character is one that the shell takes as it is.
std::string quotedForShell(const std::string& word) {
    constexpr std::string_view Plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789_-+=.,/:@%";
    bool plain = !word.empty();
    for (const char c : word) {
        // Bytes of UTF-8 sequences (Japanese folder names) are nothing to the shell.
        plain = plain && (Plain.find(c) != std::string_view::npos || (c & 0x80) != 0);
    }
    if (plain) {
        return word;
    }
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

std::string commandToStartAgain(const char* argv0) {
    std::string command = argv0 ? argv0 : "";
    if (command.empty()) {
        command = "kokoromitoosu";
    } else if (command.find('/') != std::string::npos && command.front() != '/') {
        // A path from the folder it was started in: made absolute, so that it works from any.
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::current_path(error);
        if (!error) {
            command =
                folder.string() + "/" + (command.rfind("./", 0) == 0 ? command.substr(2) : command);
        }
    }
    return quotedForShell(command);
}

std::optional<int> answerCommandLine(int argc, char** argv) {
    if (argc <= 1) {
        return std::nullopt;
    }
    const QStringList arguments = programArguments(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {
            return wrongCommandLine(parser.errorText());
        }
        // Named as it was written: one letter after one dash, a word after two.
        const QString& name = unknown.constFirst();
        return wrongCommandLine(
            QStringLiteral("unknown option '%1%2'").arg(name.size() == 1 ? u"-" : u"--", name));
    }
    if (!parser.positionalArguments().isEmpty()) {
        return wrongCommandLine(QStringLiteral("unexpected argument '%1'")
                                    .arg(parser.positionalArguments().constFirst()));
    }
    if (parser.isSet(help)) {
        return answerAsked(Usage);
    }
    if (parser.isSet(version)) {
        return answerAsked("kokoromitoosu " KOKORO_VERSION "\n");
    }
    // "--" alone: no option after all.
    return std::nullopt;
}

} // namespace kokoro::app
