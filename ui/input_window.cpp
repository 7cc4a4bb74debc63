// The input window: names and choices in, a diagnosis out; closing it ends the program.
#include "input_window.h"

#include "name_box.h"
#include "option_button.h"
#include "text_conversion.h"
#include "text_fitting.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <limits>

namespace kokoro::ui {

namespace {

constexpr QRgb Cream = qRgb(255, 255, 192);
constexpr FontStyle DefaultFont{};
constexpr FontStyle GothicRegular{Gothic, 12, false};
constexpr FontStyle MinchoTitle{Mincho, 36, true};

constexpr const char* Caption = "ココロミトオス( ^ _ ^ ) ( ` _ ' ) ( ; _ ; ) ★彡";

// Labels from the back of the window to the front, so that later ones lie on top.
constexpr LabelRow Labels[] = {
    {"タイトル影", "ココロミトオス", 120, 120, 4215, 735, MinchoTitle, qRgb(128, 128, 128),
     Qt::AlignHCenter},
    {"タイトル", "ココロミトオス", 50, 50, 4215, 735, MinchoTitle, qRgb(0, 0, 0), Qt::AlignHCenter},
    {"説明文", "あなたの性質、お教えします！質問に答えてネ！", 0, 840, 5535, 255, GothicRegular,
     PlatformColour, Qt::AlignHCenter},
    {"Label1", "あなたの姓：", 120, 1320, 1335, 255, GothicRegular, PlatformColour},
    {"Label2", "あなたの名：", 120, 1800, 1335, 255, GothicRegular, PlatformColour},
};

constexpr ButtonRow DiagnoseButton{
    "診断", "診断", 4560, 1320, 735, 1335, {Mincho, 18, true}, qRgb(255, 192, 192)};
constexpr ButtonRow QuitButton{
    "終了", "終了", 4560, 2640, 735, 1335, {Mincho, 18, true}, qRgb(192, 192, 255)};

// A name box, and the label whose caption a screen reader reads as the box's name.
struct TextBoxRow {
    const char* name;
    const char* text;
    int left, top, width, height;
    const char* captionLabel;
};
constexpr TextBoxRow SurnameBox{"姓", "奈々篠", 1440, 1320, 1575, 360, "Label1"};
constexpr TextBoxRow GivenNameBox{"名", "権兵衛", 1440, 1800, 1575, 360, "Label2"};

// An option group: its frame, and its options at 240 twips apart inside it.
struct OptionGroupRow {
    const char* frameName;
    const char* frameCaption;
    int left, top, width, height;
    const char* optionName;
    int optionHeight;
    FontStyle optionFont;
    struct Option {
        const char* caption;
        int width;
    };
    Option options[5];
    int optionCount;
};

constexpr OptionGroupRow GenderGroup{"Frame1",
                                     "性別",
                                     3120,
                                     1200,
                                     1335,
                                     1095,
                                     "性別",
                                     300,
                                     {Gothic, 12, true},
                                     {{"おとこ", 1095}, {"おかま", 1095}, {"おんな", 1095}},
                                     3};
constexpr OptionGroupRow LeaningGroup{"Frame2",
                                      "何系？",
                                      120,
                                      2400,
                                      2895,
                                      1575,
                                      "何系",
                                      255,
                                      DefaultFont,
                                      {{"どちらかといえば運動系", 2175},
                                       {"どちらかといえば知識系", 2175},
                                       {"どちらかといえば御笑い系", 2295},
                                       {"どちらかといえば金持ち系", 2295},
                                       {"どちらかといえばジャニーズ系", 2655}},
                                      5};
constexpr OptionGroupRow TemperamentGroup{
    "Frame3",
    "性格",
    3120,
    2400,
    1335,
    1575,
    "性格",
    255,
    DefaultFont,
    {{"怒りんぼ", 975}, {"楽観的", 975}, {"悲観的", 975}, {"敏感", 975}, {"鈍感", 975}},
    5};

QLineEdit* addTextBox(QWidget* parent, const TextBoxRow& row) {
    auto* box = new NameBox(QString::fromUtf8(row.text), parent);
    box->setObjectName(QString::fromUtf8(row.name));
    const auto* caption = parent->findChild<QLabel*>(QString::fromUtf8(row.captionLabel));
    box->setAccessibleName(spokenCaption(caption->text()));
    box->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
    box->setFont(makeFont(GothicRegular));
    // Names have no length limit; Qt's default would cut them at 32767 characters.
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

// An option's caption, in a font other than the designed ones, is condensed to fit beside its
// indicator, as a label's text is.
void fitCaption(QRadioButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const int width =
        button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    button->setFont(fittedFont(button->font(), button->text(), width));
}

// Tab enters a group at its selected option, as on the platform this design comes from:
// only the selected option takes the focus by Tab, the others by click or arrow keys.
void keepTabOnSelected(const QList<QRadioButton*>& options) {
    for (QRadioButton* option : options) {
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

QList<QRadioButton*> addOptionGroup(QWidget* parent, const OptionGroupRow& row) {
    const QString frameCaption = QString::fromUtf8(row.frameCaption);
    auto* frame = new QGroupBox(frameCaption, parent);
    frame->setObjectName(QString::fromUtf8(row.frameName));
    frame->setAccessibleName(frameCaption);
    frame->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
    setBackground(frame, Cream);
    followPlatformText(frame, Cream);

    QList<QRadioButton*> options;
    for (int index = 0; index < row.optionCount; ++index) {
        const auto& option = row.options[index];
        auto* button = new OptionButton(QString::fromUtf8(option.caption), frame);
        button->setObjectName(QString::fromUtf8(row.optionName));
        // Read with its group, since "おかま" or "敏感" alone does not say what was asked.
        button->setAccessibleName(spokenText(frameCaption, button->text()));
        button->setProperty("index", index);
        button->setGeometry(twipsRect(120, 240 + 240 * index, option.width, row.optionHeight));
        button->setFont(makeFont(row.optionFont));
        fitCaption(button);
        setBackground(button, Cream);
        button->setChecked(index == 0);
        options.append(button);
    }
    keepTabOnSelected(options);
    for (QRadioButton* button : options) {
        QObject::connect(button, &QRadioButton::toggled, frame,
                         [options] { keepTabOnSelected(options); });
    }
    return options;
}

template <typename Choice> std::optional<Choice> selectedOf(const QList<QRadioButton*>& options) {
    for (int index = 0; index < options.size(); ++index) {
        if (options[index]->isChecked()) {
            return static_cast<Choice>(index);
        }
    }
    return std::nullopt;
}

} // namespace

InputWindow::InputWindow(kokoro::RandomSource& source)
    : TopLevelWindow("frmMain", QString::fromUtf8(Caption), 5385, 4065, Cream,
                     TitleButtons::MinimizeAndClose),
      source_(source) {
    setWindowIcon(programIcon());

    for (const LabelRow& row : Labels) {
        addLabel(this, row);
    }
    title_ = findChild<QLabel*>(QStringLiteral("タイトル"));
    titleShadow_ = findChild<QLabel*>(QStringLiteral("タイトル影"));
    // The caption's faces would be read out as brackets and carets; the title says the name.
    setAccessibleName(title_->text());

    QPushButton* diagnoseButton = addButton(this, DiagnoseButton);
    QPushButton* quitButton = addButton(this, QuitButton);
    surname_ = addTextBox(this, SurnameBox);
    givenName_ = addTextBox(this, GivenNameBox);
    genders_ = addOptionGroup(this, GenderGroup);
    leanings_ = addOptionGroup(this, LeaningGroup);
    temperaments_ = addOptionGroup(this, TemperamentGroup);

    setDefaultButton(diagnoseButton);
    setCancelButton(quitButton);

    QList<QWidget*> order{surname_, givenName_};
    for (const auto* group : {&genders_, &leanings_, &temperaments_}) {
        for (QRadioButton* option : *group) {
            order.append(option);
        }
    }
    order.append(diagnoseButton);
    order.append(quitButton);
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    surname_->setFocus();

    connect(diagnoseButton, &QPushButton::clicked, this, guarded(this, [this] { diagnose(); }));
    connect(quitButton, &QPushButton::clicked, this, &QWidget::close);

    load();
}

void InputWindow::load() {
    source_.seedFromClock();
    widenTitles();
}

void InputWindow::widenTitles() {
    // The titles span the whole outer width; the frame is known only once the window manager
    // has framed the window, so this runs again whenever the window is shown or moved.
    const int width = outerWidth(this);
    for (QLabel* title : {title_, titleShadow_}) {
        if (title->width() != width) {
            title->resize(width, title->height());
        }
    }
}

bool InputWindow::event(QEvent* event) {
    const bool handled = TopLevelWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Show ||
        event->type() == QEvent::Resize) {
        widenTitles();
    }
    return handled;
}

void InputWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

kokoro::Profile InputWindow::readProfile() const {
    return {surname_->text().toStdU16String(), givenName_->text().toStdU16String(),
            selectedOf<kokoro::Gender>(genders_), selectedOf<kokoro::Leaning>(leanings_),
            selectedOf<kokoro::Temperament>(temperaments_)};
}

std::optional<kokoro::Gender> InputWindow::selectedGender() const {
    return selectedOf<kokoro::Gender>(genders_);
}

void InputWindow::diagnose() {
    const kokoro::Profile profile = readProfile();
    emit diagnosed(kokoro::Diagnose(profile, source_));
}

} // namespace kokoro::ui
