// Draws the program's three windows on Qt's offscreen platform with the page's two fonts, for
// the browser test to compare with what Chromium shows: the input window as it opens, the
// result window and the card after one diagnosis. Writes input.png, result.png, card.png and
// masks.json (per window, the places of the texts that a diagnosis fills, which differ).
//   kokoro_window_pictures FONT-FOLDER OUTPUT-FOLDER
#include "application.h"
#include "program_driver.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <cstdio>

namespace {

QJsonArray textPlaces(const QWidget* window, const QStringList& names) {
    QJsonArray places;
    for (const QString& name : names) {
        for (const QLabel* label : window->findChildren<QLabel*>(name)) {
            const QRect place = label->geometry();
            places.append(QJsonObject{{"x", place.x()},
                                      {"y", place.y()},
                                      {"width", place.width()},
                                      {"height", place.height()}});
        }
    }
    return places;
}

bool save(QWidget* window, const QDir& folder, const QString& name) {
    QTest::qWait(50);
    return window->grab().toImage().save(folder.filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kokoro::ui::Application application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kokoro_window_pictures FONT-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir fonts(QString::fromLocal8Bit(argv[1]));
    for (const QString& font : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(font));
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());

    kokoro::RandomSource source;
    const auto program = kokoro::testing::startedProgram(source);
    const kokoro::testing::ProgramDriver driver(*program);
    bool saved = save(driver.input(), out, QStringLiteral("input"));
    driver.diagnose();
    saved = saved && save(program->resultWindow(), out, QStringLiteral("result"));
    driver.issueCard();
    saved = saved && save(program->cardWindow(), out, QStringLiteral("card"));

    const QStringList resultTexts{QStringLiteral("本名"), QStringLiteral("あだ名"),
                                  QStringLiteral("必殺技"), QStringLiteral("コードネーム"),
                                  QStringLiteral("名言")};
    const QStringList cardTexts{QStringLiteral("コードネーム"), QStringLiteral("名前"),
                                QStringLiteral("ニックネーム"), QStringLiteral("技能"),
                                QStringLiteral("名言")};
    const QJsonObject masks{{"input", QJsonArray()},
                            {"result", textPlaces(program->resultWindow(), resultTexts)},
                            {"card", textPlaces(program->cardWindow(), cardTexts)}};
    QFile file(out.filePath(QStringLiteral("masks.json")));
    saved =
        saved && file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(masks).toJson()) > 0;
    return saved ? 0 : 1;
}
