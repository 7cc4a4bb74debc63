// Tests of what a screen reader asks of the windows and gets back: the name boxes' text, the
// card's menu and the results with their captions; every answer comes, and soon.
#include "hang_watch.h"
#include "id_card_window.h"
#include "input_window.h"
#include "name_box.h"
#include "result_window.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <chrono>
#include <initializer_list>

using kokoro::engine::Gender;
using kokoro::testing::HangWatch;
using kokoro::toolkit::NameBox;
using kokoro::ui::IdCardWindow;
using kokoro::ui::InputWindow;
using kokoro::ui::ResultWindow;

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

const kokoro::engine::Diagnosis Sample{u"山田 花子", u"デューク山田", u"怒りの花子パンチ",
                                       u"ダッシュ山田イカール 50", u"山田の上にも三年"};

// Far more than any answer takes on a loaded machine; only a hang comes near it.
constexpr std::chrono::seconds HangLimit{120};

const char* kindName(QAccessible::TextBoundaryType kind) {
    switch (kind) {
    case QAccessible::CharBoundary:
        return "character";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "whole text";
    }
    return "?";
}

// One answer of the text interface: the text and where it lies.
struct Answer {
    QString text;
    int start = 0;
    int end = 0;
    friend bool operator==(const Answer&, const Answer&) = default;
};

char* toString(const Answer& answer) {
    return QTest::toString(
        QStringLiteral("\"%1\" (%2, %3)").arg(answer.text).arg(answer.start).arg(answer.end));
}

// The units a text is made of, in order, with the unit expected at, before and after offsets.
class Units {
public:
    Units(const QString& text, const QStringList& units) : text_(text) {
        qsizetype start = 0;
        for (const QString& unit : units) {
            spans_.append({unit, int(start), int(start + unit.size())});
            start += unit.size();
        }
    }

    // The units, laid end to end, are the whole text.
    bool coverText() const { return spanEnd() == text_.size() && joined() == text_; }

    // The unit that holds the character at offset; at the end the last one, or an empty one
    // there for characters; outside the text an empty one at the nearer end.
    Answer at(int offset, bool emptyAtEnd) const {
        const int size = int(text_.size());
        if (offset < 0 || offset > size || spans_.isEmpty() || (offset == size && emptyAtEnd)) {
            const int nearer = offset < 0 ? 0 : size;
            return {QString(), nearer, nearer};
        }
        return spans_.at(indexAt(offset));
    }
    Answer before(int offset, bool emptyAtEnd) const {
        const int size = int(text_.size());
        if (offset < 0 || offset > size || spans_.isEmpty()) {
            return {};
        }
        const qsizetype index = offset == size && emptyAtEnd ? spans_.size() : indexAt(offset);
        return index > 0 ? spans_.at(index - 1) : Answer{};
    }
    Answer after(int offset) const {
        const int size = int(text_.size());
        if (offset < 0 || offset >= size || spans_.isEmpty()) {
            return {QString(), size, size};
        }
        const qsizetype index = indexAt(offset) + 1;
        return index < spans_.size() ? spans_.at(index) : Answer{QString(), size, size};
    }

private:
    qsizetype indexAt(int offset) const {
        for (qsizetype index = 0; index < spans_.size(); ++index) {
            if (offset < spans_.at(index).end) {
                return index;
            }
        }
        return spans_.size() - 1;
    }
    qsizetype spanEnd() const { return spans_.isEmpty() ? 0 : spans_.last().end; }
    QString joined() const {
        QString all;
        for (const Answer& span : spans_) {
            all += span.text;
        }
        return all;
    }

    QString text_;
    QList<Answer> spans_;
};

// What a screen reader gets back for the text at, before and after an offset.
Answer askAt(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType kind) {
    Answer answer;
    answer.text = text->textAtOffset(offset, kind, &answer.start, &answer.end);
    return answer;
}
Answer askBefore(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType kind) {
    Answer answer;
    answer.text = text->textBeforeOffset(offset, kind, &answer.start, &answer.end);
    return answer;
}
Answer askAfter(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType kind) {
    Answer answer;
    answer.text = text->textAfterOffset(offset, kind, &answer.start, &answer.end);
    return answer;
}

QAccessibleInterface* accessibleOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (accessible == nullptr) {
        qFatal("%s has no accessible interface", qPrintable(object->objectName()));
    }
    return accessible;
}

// The focus events that the windows send a screen reader, by the accessible name of what has
// the focus; recorded while a TellingWatch lives.
QStringList toldFocus;

void recordFocus(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus && event->accessibleInterface() != nullptr) {
        toldFocus.append(event->accessibleInterface()->text(QAccessible::Name));
    }
}

// Stands for a screen reader that listens: accessibility is on, as a screen reader turns it on
// through the platform, and the events that the platform would pass on are recorded instead.
class TellingWatch {
public:
    TellingWatch()
        : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()),
          earlier_(QAccessible::installUpdateHandler(recordFocus)) {
        toldFocus.clear();
        if (platform_ != nullptr) {
            platform_->setActive(true);
        }
    }
    ~TellingWatch() {
        if (platform_ != nullptr) {
            platform_->setActive(false);
        }
        QAccessible::installUpdateHandler(earlier_);
    }
    TellingWatch(const TellingWatch&) = delete;
    TellingWatch& operator=(const TellingWatch&) = delete;

    bool listens() const { return QAccessible::isActive(); }

private:
    QPlatformAccessibility* platform_;
    QAccessible::UpdateHandler earlier_;
};

QAccessibleTextInterface* textOf(QObject* object) {
    QAccessibleTextInterface* text = accessibleOf(object)->textInterface();
    if (text == nullptr) {
        qFatal("%s has no accessible text", qPrintable(object->objectName()));
    }
    return text;
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private:
    ScriptedSource source_ = ScriptedSource::thenZeros();

    static void expectAnswer(const QString& where, const Answer& got, const Answer& expected) {
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("%1: \"%2\" (%3, %4), expected \"%5\" (%6, %7)")
                                .arg(where, got.text)
                                .arg(got.start)
                                .arg(got.end)
                                .arg(expected.text)
                                .arg(expected.start)
                                .arg(expected.end)));
    }

    // Every boundary at every offset, from before the start to past the end, against the units.
    static void checkEveryOffset(QAccessibleTextInterface* text, const QString& shown,
                                 QAccessible::TextBoundaryType kind, const Units& units) {
        QVERIFY(units.coverText());
        const bool emptyAtEnd = kind == QAccessible::CharBoundary;
        HangWatch watch(HangLimit);
        for (int offset = -2; offset <= int(shown.size()) + 1; ++offset) {
            // -1 stands for the end, as it does in Qt's own interfaces.
            const int meant = offset == -1 ? int(shown.size()) : offset;
            const QString where = QStringLiteral("the %1 at offset %2 of \"%3\"")
                                      .arg(QString::fromLatin1(kindName(kind)))
                                      .arg(offset)
                                      .arg(shown.left(40));
            watch.asking(where);
            expectAnswer(where, askAt(text, offset, kind), units.at(meant, emptyAtEnd));
            expectAnswer(where + " (before)", askBefore(text, offset, kind),
                         units.before(meant, emptyAtEnd));
            expectAnswer(where + " (after)", askAfter(text, offset, kind), units.after(meant));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

private slots:
    void initTestCase() { kokoro::ui::setUpApplication(); }

    void nameBoxBoundaries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("sentences");
        QTest::newRow("empty") << "" << QStringList() << QStringList() << QStringList();
        QTest::newRow("Latin") << "Yamada" << QStringList{"Y", "a", "m", "a", "d", "a"}
                               << QStringList{"Yamada"} << QStringList{"Yamada"};
        QTest::newRow("Latin, two words")
            << "Yamada Taro" << QStringList{"Y", "a", "m", "a", "d", "a", " ", "T", "a", "r", "o"}
            << QStringList{"Yamada ", "Taro"} << QStringList{"Yamada Taro"};
        // Kana and kanji run on as one word, as the cursor steps over them.
        QTest::newRow("kanji") << "奈々篠" << QStringList{"奈", "々", "篠"} << QStringList{"奈々篠"}
                               << QStringList{"奈々篠"};
        QTest::newRow("kanji, two names")
            << "奈々篠 権兵衛" << QStringList{"奈", "々", "篠", " ", "権", "兵", "衛"}
            << QStringList{"奈々篠 ", "権兵衛"} << QStringList{"奈々篠 権兵衛"};
        QTest::newRow("hiragana") << "すずき" << QStringList{"す", "ず", "き"}
                                  << QStringList{"すずき"} << QStringList{"すずき"};
        QTest::newRow("katakana") << "ヤマダ タロウ"
                                  << QStringList{"ヤ", "マ", "ダ", " ", "タ", "ロ", "ウ"}
                                  << QStringList{"ヤマダ ", "タロウ"}
                                  << QStringList{"ヤマダ タロウ"};
        QTest::newRow("mixed") << "山田Taro" << QStringList{"山", "田", "T", "a", "r", "o"}
                               << QStringList{"山田Taro"} << QStringList{"山田Taro"};
        QTest::newRow("emoji") << "👍🏽😀x" << QStringList{"👍🏽", "😀", "x"}
                               << QStringList{"👍🏽😀x"} << QStringList{"👍🏽😀x"};
        QTest::newRow("joined emoji")
            << "👨‍👩‍👧" << QStringList{"👨‍👩‍👧"}
            << QStringList{"👨‍👩‍👧"} << QStringList{"👨‍👩‍👧"};
        QTest::newRow("combining mark") << "e\u0301a" << QStringList{"e\u0301", "a"}
                                        << QStringList{"e\u0301a"} << QStringList{"e\u0301a"};
        QTest::newRow("sentences")
            << "山田です。花子です。"
            << QStringList{"山", "田", "で", "す", "。", "花", "子", "で", "す", "。"}
            << QStringList{"山田です。花子です。"} << QStringList{"山田です。", "花子です。"};
        QTest::newRow("Latin sentences")
            << "Hi. Yo" << QStringList{"H", "i", ".", " ", "Y", "o"}
            << QStringList{"Hi", ". ", "Yo"} << QStringList{"Hi. ", "Yo"};
        QTest::newRow("leading space")
            << " Yo" << QStringList{" ", "Y", "o"} << QStringList{" ", "Yo"} << QStringList{" Yo"};
        QTest::newRow("ideographic space")
            << "奈々篠\u3000権兵衛" << QStringList{"奈", "々", "篠", "\u3000", "権", "兵", "衛"}
            << QStringList{"奈々篠\u3000", "権兵衛"} << QStringList{"奈々篠\u3000権兵衛"};
        QTest::newRow("hyphen") << "a-b" << QStringList{"a", "-", "b"} << QStringList{"a", "-", "b"}
                                << QStringList{"a-b"};
    }
    // The name box answers for every kind of unit at every offset, the ends and beyond them
    // included, with the unit that holds the offset: a line is the whole one-line text.
    void nameBoxBoundaries() {
        QFETCH(QString, text);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, words);
        QFETCH(QStringList, sentences);
        InputWindow window(source_);
        auto* box = child<QLineEdit>(&window, "姓");
        box->setText(text);
        QAccessibleTextInterface* accessible = textOf(box);
        QCOMPARE(accessible->characterCount(), text.size());
        const QStringList line = text.isEmpty() ? QStringList() : QStringList{text};
        checkEveryOffset(accessible, text, QAccessible::CharBoundary, Units(text, characters));
        checkEveryOffset(accessible, text, QAccessible::WordBoundary, Units(text, words));
        checkEveryOffset(accessible, text, QAccessible::SentenceBoundary, Units(text, sentences));
        checkEveryOffset(accessible, text, QAccessible::LineBoundary, Units(text, line));
        checkEveryOffset(accessible, text, QAccessible::ParagraphBoundary, Units(text, line));

        // The caret stops, moved by words either way, where the words begin.
        QList<int> wordStarts;
        for (int start = 0; const QString& word : words) {
            wordStarts << start;
            start += int(word.size());
        }
        wordStarts << int(text.size());
        QList<int> forward{0};
        box->setCursorPosition(0);
        while (forward.last() < text.size() && forward.size() <= wordStarts.size()) {
            QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);
            forward << box->cursorPosition();
        }
        QList<int> backward{int(text.size())};
        while (backward.first() > 0 && backward.size() <= wordStarts.size()) {
            QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
            backward.prepend(box->cursorPosition());
        }
        QCOMPARE(forward, wordStarts);
        QCOMPARE(backward, wordStarts);
    }

    // A mebibyte of name answers at its start, middle and end as a short one does; a line is
    // still the whole text.
    void hugeNameAnswers() {
        const QString pattern = QStringLiteral("Yamada 奈々篠 ");
        const QStringList patternWords{"Yamada ", "奈々篠 "};
        const QString huge = pattern.repeated((1 << 20) / pattern.size() + 1);
        QVERIFY(huge.size() > 1 << 20);
        InputWindow window(source_);
        auto* box = child<QLineEdit>(&window, "名");
        box->setText(huge);
        QAccessibleTextInterface* accessible = textOf(box);
        const int size = int(huge.size());
        HangWatch watch(HangLimit);
        QList<int> offsets;
        for (int step = 0; step < 40; ++step) {
            offsets << step << size / 2 + step << size - 1 - step;
        }
        offsets << size << size + 1;
        for (int offset : offsets) {
            watch.asking(QStringLiteral("offset %1 of a mebibyte").arg(offset));
            const int meant = qMin(offset, size - 1);
            const int repeat = meant / int(pattern.size()) * int(pattern.size());
            const Units units(pattern, patternWords);
            Answer word = units.at(meant - repeat, false);
            word.start += repeat;
            word.end += repeat;
            if (offset > size) {
                word = {QString(), size, size};
            }
            QCOMPARE(askAt(accessible, offset, QAccessible::WordBoundary), word);
            const Answer character = askAt(accessible, offset, QAccessible::CharBoundary);
            QCOMPARE(character.text, offset < size ? huge.mid(offset, 1) : QString());
            const Answer line = askAt(accessible, offset, QAccessible::LineBoundary);
            QCOMPARE(line.start, offset <= size ? 0 : size);
            QCOMPARE(line.end, size);
        }
        watch.asking(QStringLiteral("attributes of a mebibyte"));
        int start = -1;
        int end = -1;
        accessible->attributes(size / 2, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, size);
    }

    void characterGeometry_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("placed");
        // Short enough for the box to show it whole; a character as wide as its whole cluster.
        const QString name = QStringLiteral("奈👨‍👩‍👧Taro");
        const int size = int(name.size());
        QTest::newRow("start, the caret at the end") << name << size << 0 << true;
        QTest::newRow("middle, a joined emoji") << name << 0 << 1 << true;
        QTest::newRow("middle, Latin") << name << size << 10 << true;
        QTest::newRow("end, the last character") << name << 0 << size - 1 << true;
        QTest::newRow("end, past the last character") << name << 0 << size << false;
        QTest::newRow("past the end") << name << size << size + 1 << false;
        QTest::newRow("before the start") << name << 0 << -1 << false;

        // Longer than a box lays out whole: it paints the piece around the caret, which stands
        // at the piece's right edge once the caret has moved to it from far to the right.
        const QString pattern = QStringLiteral("奈々篠Yamada");
        const QString longName =
            pattern.repeated(int(NameBox::LongTextLength / pattern.size()) + 2);
        const int longSize = int(longName.size());
        QVERIFY(longSize > NameBox::LongTextLength);
        QTest::newRow("long, start") << longName << 0 << 0 << true;
        QTest::newRow("long, start, beside the caret") << longName << 0 << 2 << true;
        QTest::newRow("long, middle") << longName << longSize / 2 << longSize / 2 - 3 << true;
        QTest::newRow("long, end, the last character")
            << longName << longSize << longSize - 1 << true;
        QTest::newRow("long, end, past the last character")
            << longName << longSize << longSize << false;
        QTest::newRow("long, past the end") << longName << longSize << longSize + 1 << false;
        QTest::newRow("long, far from the caret") << longName << longSize << 0 << false;
    }
    // A screen reader finds each character where the box draws it, and the character again at
    // that place; a character that is not drawn, or none at all, has no place.
    void characterGeometry() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, offset);
        QFETCH(bool, placed);
        InputWindow window(source_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = child<NameBox>(&window, "姓");
        box->setFocus();
        box->setText(text);
        box->setCursorPosition(cursor);
        QAccessibleTextInterface* accessible = textOf(box);
        HangWatch watch(HangLimit);
        watch.asking(QStringLiteral("the place of character %1").arg(offset));
        const QRect rect = accessible->characterRect(offset);
        const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        // Beside the box there is no character.
        QCOMPARE(accessible->offsetAtPoint(onScreen.topLeft() - QPoint(5, 0)), -1);
        if (!placed) {
            QVERIFY2(rect == QRect(), qPrintable(QStringLiteral("placed at %1, %2, %3 wide")
                                                     .arg(rect.x())
                                                     .arg(rect.y())
                                                     .arg(rect.width())));
            // Right of the last character, in the box, is the text's end.
            if (offset == text.size()) {
                const int x =
                    qMin(accessible->characterRect(offset - 1).right() + 20, onScreen.right() - 1);
                QCOMPARE(accessible->offsetAtPoint(QPoint(x, onScreen.center().y())), offset);
            }
            return;
        }
        QVERIFY2(onScreen.contains(rect.center()),
                 qPrintable(QStringLiteral("at %1 in a box from %2 to %3")
                                .arg(rect.center().x())
                                .arg(onScreen.left())
                                .arg(onScreen.right())));
        // Anywhere on the character, its right half too, where a click puts the caret after it.
        for (const int x : {rect.left(), rect.center().x(), rect.right()}) {
            watch.asking(QStringLiteral("the character at %1, on character %2").arg(x).arg(offset));
            QCOMPARE(accessible->offsetAtPoint(QPoint(x, rect.center().y())), offset);
        }

        // From the character's left edge to the next character's, as the box draws its cursor
        // there; moving it so does not scroll the text.
        int start = 0;
        int next = 0;
        accessible->textAtOffset(offset, QAccessible::CharBoundary, &start, &next);
        box->setCursorPosition(offset);
        const int left = box->mapToGlobal(box->drawnCursorRect().center()).x();
        box->setCursorPosition(next);
        const int right = box->mapToGlobal(box->drawnCursorRect().center()).x();
        QVERIFY2(qAbs(rect.left() - left) <= 1 && qAbs(rect.left() + rect.width() - right) <= 1,
                 qPrintable(QStringLiteral("from %1 to %2, drawn from %3 to %4")
                                .arg(rect.left())
                                .arg(rect.left() + rect.width())
                                .arg(left)
                                .arg(right)));
    }

    void attributeRuns_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("kanji") << "奈々篠";
        QTest::newRow("Latin") << "Gonbei";
        QTest::newRow("emoji") << "😀x";
        QTest::newRow("empty") << "";
    }
    // The whole name is one run of attributes, asked at any of its offsets or its end, so a
    // screen reader that reads by runs reads the last character too.
    void attributeRuns() {
        QFETCH(QString, text);
        InputWindow window(source_);
        auto* box = child<QLineEdit>(&window, "名");
        box->setText(text);
        QAccessibleTextInterface* accessible = textOf(box);
        for (int offset = 0; offset <= text.size(); ++offset) {
            int start = -1;
            int end = -1;
            accessible->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, text.size());
        }
        QCOMPARE(accessible->text(0, int(text.size())), text);
    }

    // The caret and the selection that the keys leave are read through the box's interface.
    // (That the box tells the screen reader of each move is seen with Orca, in the end-to-end
    // tests: the offscreen platform sends no accessibility events.)
    void caretAndSelectionRead() {
        InputWindow window(source_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = child<QLineEdit>(&window, "姓");
        box->setFocus();
        box->setText(QStringLiteral("奈々篠 権兵衛"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        QAccessibleTextInterface* accessible = textOf(box);
        QCOMPARE(accessible->selectionCount(), 1);
        int start = -1;
        int end = -1;
        accessible->selection(0, &start, &end);
        QCOMPARE(start, 4);
        QCOMPARE(end, 7);
        QCOMPARE(accessible->cursorPosition(), 7);
        accessible->setSelection(0, 0, 3);
        QCOMPARE(box->selectedText(), QStringLiteral("奈々篠"));
        accessible->removeSelection(0);
        QVERIFY(!box->hasSelectedText());
        accessible->setCursorPosition(2);
        QCOMPARE(box->cursorPosition(), 2);
        QCOMPARE(accessibleOf(box)->text(QAccessible::Value), QStringLiteral("奈々篠 権兵衛"));
        QCOMPARE(accessibleOf(box)->text(QAccessible::Name), QStringLiteral("あなたの姓"));
        QCOMPARE(accessibleOf(box)->role(), QAccessible::EditableText);
        QVERIFY(accessibleOf(box)->state().editable);
        QVERIFY(accessibleOf(box)->state().focused);
    }

    // A screen reader edits the name as typing would: replaced, inserted into, cut.
    void screenReaderEdits() {
        InputWindow window(source_);
        auto* box = child<QLineEdit>(&window, "名");
        box->setText(QStringLiteral("権兵衛"));
        QAccessibleEditableTextInterface* editable = accessibleOf(box)->editableTextInterface();
        QVERIFY(editable);
        editable->replaceText(0, 3, QStringLiteral("花子"));
        QCOMPARE(box->text(), QStringLiteral("花子"));
        editable->insertText(2, QStringLiteral("さん"));
        QCOMPARE(box->text(), QStringLiteral("花子さん"));
        editable->deleteText(0, 2);
        QCOMPARE(box->text(), QStringLiteral("さん"));
        editable->insertText(99, QStringLiteral("!"));
        QCOMPARE(box->text(), QStringLiteral("さん!"));
        box->setReadOnly(true);
        editable->deleteText(0, 3);
        QCOMPARE(box->text(), QStringLiteral("さん!"));
        QVERIFY(accessibleOf(box)->state().readOnly);
    }

    // Any other line edit, such as the save dialog's file name, is read the same bounded way.
    void otherLineEditAnswers() {
        QLineEdit edit(QStringLiteral("IDカード.png"));
        QAccessibleTextInterface* accessible = textOf(&edit);
        HangWatch watch(HangLimit);
        watch.asking(QStringLiteral("the word at the end of a plain line edit"));
        const Answer atEnd = askAt(accessible, int(edit.text().size()), QAccessible::WordBoundary);
        QCOMPARE(atEnd.text, QStringLiteral("png"));
        watch.asking(QStringLiteral("the word at the start of a plain line edit"));
        QCOMPARE(askAt(accessible, 0, QAccessible::WordBoundary).text, QStringLiteral("IDカード"));
    }

    // Whatever else in the windows, or in the save dialog's widgets, offers its text to a screen
    // reader answers every kind of unit at its ends and beyond them.
    void everyTextAnswers() {
        InputWindow input(source_);
        child<QLineEdit>(&input, "姓")->setText(QStringLiteral("奈々篠"));
        ResultWindow result;
        result.presentDiagnosis(Sample);
        IdCardWindow card;
        card.fill(Sample, Gender::Male);
        QFileDialog dialog(nullptr, QStringLiteral("画像として保存"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.selectFile(QStringLiteral("IDカード_奈々篠.png"));
        HangWatch watch(HangLimit);
        int texts = 0;
        for (QWidget* window : std::initializer_list<QWidget*>{&input, &result, &card, &dialog}) {
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets.prepend(window);
            for (QWidget* widget : widgets) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
                QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
                if (text == nullptr) {
                    continue;
                }
                ++texts;
                const int size = text->characterCount();
                for (const auto kind : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                        QAccessible::ParagraphBoundary}) {
                    for (const int offset : {0, size / 2, size, size + 1}) {
                        watch.asking(
                            QStringLiteral("the %1 at %2 of %3 \"%4\"")
                                .arg(QString::fromLatin1(kindName(kind)))
                                .arg(offset)
                                .arg(QString::fromLatin1(widget->metaObject()->className()),
                                     text->text(0, size)));
                        askAt(text, offset, kind);
                        askBefore(text, offset, kind);
                        askAfter(text, offset, kind);
                    }
                }
            }
        }
        // The two name boxes and the dialog's file name at least.
        QVERIFY(texts >= 3);
    }

    void cardMenu_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("firstActive");
        QTest::newRow("menu key") << "menu key" << true;
        QTest::newRow("Shift+F10") << "Shift+F10" << true;
        QTest::newRow("right click") << "right click" << false;
    }
    // From the keyboard, the card's menu opens on its first item, which a screen reader then
    // announces; a right click opens it with none, as menus do. Once the menu closes, the
    // screen reader is told that the focus is on 印刷 again: the focus never left the button,
    // so Qt itself tells nothing, and the screen reader would stay in the closed menu.
    void cardMenu() {
        QFETCH(QString, way);
        QFETCH(bool, firstActive);
        IdCardWindow card;
        card.fill(Sample, Gender::Male);
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        const TellingWatch told;
        QVERIFY(told.listens());
        QString active = QStringLiteral("(the menu did not open)");
        auto* poll = new QTimer(&card);
        connect(poll, &QTimer::timeout, poll, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || !menu->isVisible()) {
                return;
            }
            poll->stop();
            // Once the menu has had its first turn of events, as a screen reader sees it.
            QTimer::singleShot(50, menu, [&, menu] {
                active = menu->activeAction() ? menu->activeAction()->text() : QString();
                toldFocus.clear();
                QTest::keyClick(menu, Qt::Key_Escape);
            });
        });
        poll->start(10);
        QWidget* print = QApplication::focusWidget();
        QVERIFY(print);
        if (way == "menu key") {
            QTest::keyClick(print, Qt::Key_Menu);
        } else if (way == "Shift+F10") {
            QTest::keyClick(print, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            QTest::mouseClick(card.windowHandle(), Qt::RightButton, {}, card.rect().center());
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(active, firstActive ? QStringLiteral("画像として保存…") : QString());
        QCOMPARE(QApplication::focusWidget(), print);
        QTRY_COMPARE(toldFocus.value(toldFocus.size() - 1),
                     accessibleOf(print)->text(QAccessible::Name));
        QVERIFY(toldFocus.last().startsWith(QStringLiteral("印刷")));
    }

    // Each result is named by its text alone and labelled by its caption, so a review of the
    // window reads each caption once, and a result reached alone is read with its caption.
    void resultsLabelledByCaptions() {
        ResultWindow window;
        window.presentDiagnosis(Sample);
        const QList<std::pair<const char*, const char*>> rows = {{"本名", "Label1"},
                                                                 {"あだ名", "Label2"},
                                                                 {"必殺技", "Label3"},
                                                                 {"コードネーム", "Label4"},
                                                                 {"名言", "Label5"}};
        for (const auto& [resultName, captionName] : rows) {
            auto* result = child<QLabel>(&window, resultName);
            auto* caption = child<QLabel>(&window, captionName);
            QAccessibleInterface* read = accessibleOf(result);
            QCOMPARE(read->text(QAccessible::Name), result->text());
            const auto labels = read->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object(), caption);
            const auto labelled = accessibleOf(caption)->relations(QAccessible::Labelled);
            QCOMPARE(labelled.size(), 1);
            QCOMPARE(labelled.first().first->object(), result);
            QCOMPARE(accessibleOf(caption)->text(QAccessible::Name), caption->text());
        }
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "tst_screen_reader.moc"
