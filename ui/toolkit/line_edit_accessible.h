// What a screen reader reads and edits in a one-line text box: its text, caret and selection.
#pragma once

#include <QAccessibleWidget>
#include <QLineEdit>

namespace kokoro::toolkit {

// Takes the place of Qt's own accessible line edit, whose word and sentence answers never
// return at a text's end nor anywhere in Japanese text (the program then hangs for good the
// moment a screen reader asks), and which reports each character as a text-attribute run of
// its own, so that a screen reader drops the last one. Every answer here is bounded (see
// textSpanAt()); the whole text is one attribute run. The line edit itself still tells the
// screen reader of caret moves, selections and edits. A line edit that draws its text itself
// says where through drawnCaret() and caretPositionAt().
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    // The caret as the box draws it, in the box's coordinates.
    virtual QRect drawnCaret() const;
    // The caret position nearest a point in the box's coordinates, where a click puts the caret.
    virtual int caretPositionAt(const QPoint& point) const;

private:
    QLineEdit* lineEdit() const;
    // The text as the box shows it: a password box shows its mask, never the password.
    QString shownText() const;
};

} // namespace kokoro::toolkit
