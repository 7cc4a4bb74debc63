// Tests of what a screen reader is told about the three windows: names and descriptions.
#include "accessible_text.h"
#include "id_card_window.h"
#include "input_window.h"
#include "program_driver.h"
#include "result_window.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <optional>

using kokoro::engine::Diagnosis;
using kokoro::engine::Gender;
using kokoro::ui::IdCardWindow;
using kokoro::ui::InputWindow;
using kokoro::ui::ResultWindow;
using namespace Qt::StringLiterals;

namespace {

const Diagnosis Sample{u"山田 花子", u"デューク山田", u"怒りの花子パンチ",
                       u"ダッシュ山田イカール 50", u"山田の上にも三年"};

// The name and description that the accessibility layer gives a screen reader; nothing for a
// widget that it does not know, which a screen reader cannot read at all.
QString spoken(QWidget* widget, QAccessible::Text kind = QAccessible::Name) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind) : QString();
}

// A widget by its name; an option button by "group index".
QWidget* control(const QWidget* window, const QString& path) {
    if (path == window->objectName()) {
        return const_cast<QWidget*>(window);
    }
    const QStringList parts = path.split(u' ');
    if (parts.size() == 2) {
        return kokoro::testing::optionOf(window, parts[0], parts[1].toInt());
    }
    return window->findChild<QWidget*>(path);
}

constexpr std::array<QRgb, 3> GreyPortraits = {qRgb(160, 160, 164), qRgb(160, 160, 164),
                                               qRgb(160, 160, 164)};

// Every control of a window, the window itself included, has a name to be read by.
void everyControlIsNamed(QWidget* window) {
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* widget : controls) {
        QVERIFY2(!spoken(widget).isEmpty(), qPrintable(widget->objectName()));
    }
}

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();

private slots:
    void initTestCase() {
        kokoro::ui::setUpApplication();
        QVERIFY(writePortraits(GreyPortraits));
    }

    // What a screen reader is told of a caption: its access-key mark, bullet and colon gone.
    void spokenCaptions_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("key in brackets") << u"印刷(&P)"_s << u"印刷"_s;
        QTest::newRow("key in brackets, a surrogate pair") << u"顔(&😀)"_s << u"顔"_s;
        QTest::newRow("brackets around a doubled mark") << u"記号(&&)"_s << u"記号(&)"_s;
        QTest::newRow("brackets not at the end") << u"(&P)印刷"_s << u"(P)印刷"_s;
        QTest::newRow("mark inside a word") << u"&Print"_s << u"Print"_s;
        QTest::newRow("doubled mark") << u"A && B"_s << u"A & B"_s;
        QTest::newRow("mark at the end") << u"A &"_s << u"A &"_s;
        QTest::newRow("only brackets") << u"(&P)"_s << QString();
        QTest::newRow("bullet and colon") << u"●あなたのあだ名："_s << u"あなたのあだ名"_s;
        QTest::newRow("ASCII colon") << u"姓:"_s << u"姓"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void spokenCaptions() {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(kokoro::toolkit::spokenCaption(caption), spoken);
    }

    void inputWindow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << "frmMain"
                                << "ココロミトオス";
        QTest::newRow("姓") << "姓"
                            << "あなたの姓";
        QTest::newRow("名") << "名"
                            << "あなたの名";
        QTest::newRow("診断") << "診断"
                              << "診断";
        QTest::newRow("終了") << "終了"
                              << "終了";
        QTest::newRow("Frame1") << "Frame1"
                                << "性別";
        QTest::newRow("Frame2") << "Frame2"
                                << "何系？";
        QTest::newRow("性別 0") << "性別 0"
                                << "性別 おとこ";
        QTest::newRow("性別 1") << "性別 1"
                                << "性別 おかま";
        QTest::newRow("性別 2") << "性別 2"
                                << "性別 おんな";
        QTest::newRow("何系 4") << "何系 4"
                                << "何系？ どちらかといえばジャニーズ系";
        QTest::newRow("性格 0") << "性格 0"
                                << "性格 怒りんぼ";
        QTest::newRow("性格 4") << "性格 4"
                                << "性格 鈍感";
        QTest::newRow("Label1") << "Label1"
                                << "あなたの姓：";
        QTest::newRow("説明文") << "説明文"
                                << "あなたの性質、お教えします！質問に答えてネ！";
    }
    // The boxes by their captions, the options with their group, the buttons by their captions.
    void inputWindow() {
        QFETCH(QString, control);
        InputWindow window(source_);
        QWidget* widget = ::control(&window, control);
        QVERIFY(widget);
        QTEST(spoken(widget), "name");
    }

    // The name box is read by its caption; its value is the name as typed.
    void nameBoxValueIsItsText() {
        InputWindow window(source_);
        auto* surname = child<QLineEdit>(&window, "姓");
        surname->setText(QStringLiteral("山田"));
        QCOMPARE(spoken(surname), QStringLiteral("あなたの姓"));
        QCOMPARE(spoken(surname, QAccessible::Value), QStringLiteral("山田"));
    }

    void resultWindow_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << "frm診断結果"
                                << "診断結果";
        QTest::newRow("本名") << "本名"
                              << "山田 花子";
        QTest::newRow("あだ名") << "あだ名"
                                << "デューク山田";
        QTest::newRow("必殺技") << "必殺技"
                                << "怒りの花子パンチ";
        QTest::newRow("コードネーム") << "コードネーム"
                                      << "ダッシュ山田イカール 50";
        QTest::newRow("名言") << "名言"
                              << "山田の上にも三年";
        QTest::newRow("End") << "End"
                             << "これで終わり";
        QTest::newRow("カード発行") << "カード発行"
                                    << "IDカード発行";
    }
    // Each result is read by its text (its caption labels it), and follows every new diagnosis.
    void resultWindow() {
        QFETCH(QString, control);
        ResultWindow window;
        window.presentDiagnosis({u"奈々篠 権兵衛", u"前の", u"前の", u"前の 1", u"前の"});
        window.presentDiagnosis(Sample);
        QWidget* widget = ::control(&window, control);
        QVERIFY(widget);
        QTEST(spoken(widget), "name");
    }

    // An empty result is read as its caption, which labels it; the design's samples are read too.
    void resultWindowEmptyAndSampleTexts() {
        ResultWindow window;
        QCOMPARE(spoken(control(&window, "あだ名")), QStringLiteral("デューク奈々篠"));
        window.presentDiagnosis({u"", u"", u"", u"", u""});
        QCOMPARE(spoken(control(&window, "本名")), QStringLiteral("あなたの本名："));
    }

    // A text too long for its label is read whole, without the markup of its tooltip.
    void clippedResultReadWhole() {
        ResultWindow window;
        const QString longSaying(200, QChar(u'長'));
        Diagnosis diagnosis = Sample;
        diagnosis.saying = longSaying.toStdU16String();
        window.presentDiagnosis(diagnosis);
        QWidget* saying = control(&window, "名言");
        QVERIFY(!saying->toolTip().isEmpty());
        QCOMPARE(spoken(saying), longSaying);
        QCOMPARE(spoken(saying, QAccessible::Description), longSaying);
        window.presentDiagnosis(Sample);
        QCOMPARE(spoken(saying, QAccessible::Description), QString());
    }

    void cardLines_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("window") << "IDカード"
                                << "IDカード";
        QTest::newRow("コードネーム") << "コードネーム"
                                      << "CodeName ダッシュ山田イカール 50";
        QTest::newRow("名前") << "名前"
                              << "Name 山田 花子";
        QTest::newRow("ニックネーム") << "ニックネーム"
                                      << "Nickname デューク山田";
        QTest::newRow("技能") << "技能"
                              << "Skill 怒りの花子パンチ";
        QTest::newRow("名言") << "名言"
                              << "Wise saying 山田の上にも三年";
        QTest::newRow("印刷") << "印刷"
                              << "印刷";
        QTest::newRow("顔") << "顔"
                            << "肖像";
    }
    // The card lines are read without their bullets and colons; the text is the result's.
    void cardLines() {
        QFETCH(QString, control);
        IdCardWindow card;
        card.fill(Sample, Gender::Female);
        QWidget* widget = ::control(&card, control);
        QVERIFY(widget);
        QTEST(spoken(widget), "name");
    }

    void cardGender_data() {
        QTest::addColumn<std::optional<Gender>>("gender");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("portrait");
        QTest::newRow("Male") << std::optional(Gender::Male) << "性別 MAN"
                              << "男性の肖像";
        QTest::newRow("Okama") << std::optional(Gender::Okama) << "性別 OKAMA"
                               << "おかまの肖像";
        QTest::newRow("Female") << std::optional(Gender::Female) << "性別 WOMAN"
                                << "女性の肖像";
        QTest::newRow("none") << std::optional<Gender>() << "性別 WOMAN"
                              << "女性の肖像";
    }
    // The portrait is described by the gender whose picture it shows, issue after issue.
    void cardGender() {
        QFETCH(std::optional<Gender>, gender);
        IdCardWindow card;
        QCOMPARE(spoken(control(&card, "顔"), QAccessible::Description),
                 QStringLiteral("覆面の忍者の肖像"));
        card.fill(Sample, gender == Gender::Male ? Gender::Okama : Gender::Male);
        card.fill(Sample, gender);
        QTEST(spoken(control(&card, "性別")), "name");
        QTEST(spoken(control(&card, "顔"), QAccessible::Description), "portrait");
    }

    // A portrait that cannot be read leaves the default picture, and its description.
    void cardMissingPortrait() {
        const QString path = besideProgram(QStringLiteral("おかま.bmp"));
        QVERIFY(QFile::remove(path));
        IdCardWindow card;
        card.fill(Sample, Gender::Male);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read the portrait"));
        card.fill(Sample, Gender::Okama);
        QVERIFY(writePortraits(GreyPortraits));
        QCOMPARE(spoken(control(&card, "顔"), QAccessible::Description),
                 QStringLiteral("覆面の忍者の肖像"));
    }

    void everyControlNamed() {
        InputWindow input(source_);
        everyControlIsNamed(&input);
        ResultWindow result;
        result.presentDiagnosis(Sample);
        everyControlIsNamed(&result);
        IdCardWindow card;
        card.fill(Sample, Gender::Male);
        everyControlIsNamed(&card);
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessible_names.moc"
