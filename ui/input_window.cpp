// The input window: names and choices in, a diagnosis out; closing it ends the program.
#include "input_window.h"

#include "accessible_text.h"
#include "application.h"
#include "buttons.h"
#include "colours.h"
#include "design_fonts.h"
#include "fonts.h"
#include "guarded.h"
#include "labels.h"
#include "name_box.h"
#include "option_button.h"
#include "text_conversion.h"
#include "text_fitting.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <array>
#include <iterator>
#include <limits>

namespace kokoro::ui {

namespace {

constexpr QRgb Cream = qRgb(255, 255, 192);
constexpr FontStyle DefaultFont{};
constexpr FontStyle GothicRegular{Gothic, 12, false};
constexpr FontStyle MinchoTitle{Mincho, 36, true};

constexpr const char* Caption = "ココロミトオス( ^ _ ^ ) ( ` _ ' ) ( ; _ ; ) ★彡";

// The title and its shadow, and the line under them.
constexpr LabelRow TitleShadow{.name = "タイトル影",
                               .text = "ココロミトオス",
                               .place = {120, 120, 4215, 735},
                               .font = MinchoTitle,
                               .colour = qRgb(128, 128, 128),
                               .alignment = Qt::AlignHCenter};
constexpr LabelRow Title{.name = "タイトル",
                         .text = "ココロミトオス",
                         .place = {50, 50, 4215, 735},
                         .font = MinchoTitle,
                         .colour = qRgb(0, 0, 0),
                         .alignment = Qt::AlignHCenter};
constexpr LabelRow Explanation{.name = "説明文",
                               .text = "あなたの性質、お教えします！質問に答えてネ！",
                               .place = {0, 840, 5535, 255},
                               .font = GothicRegular,
                               .alignment = Qt::AlignHCenter};

constexpr ButtonRow DiagnoseButton{.name = "診断",
                                   .caption = "診断",
                                   .place = {4560, 1320, 735, 1335},
                                   .font = {Mincho, 18, true},
                                   .background = qRgb(255, 192, 192)};
constexpr ButtonRow QuitButton{.name = "終了",
                               .caption = "終了",
                               .place = {4560, 2640, 735, 1335},
                               .font = {Mincho, 18, true},
                               .background = qRgb(192, 192, 255)};

// A name box, the label whose caption a screen reader reads as the box's name, and the name
// of the profile that the box holds.
struct NameBoxRow {
    LabelRow caption;
    const char* name;
    const char* text;
    TwipsRect place;
    std::u16string kokoro::Profile::*profileName;
};
constexpr NameBoxRow NameBoxes[] = {
    {{.name = "Label1",
      .text = "あなたの姓：",
      .place = {120, 1320, 1335, 255},
      .font = GothicRegular},
     "姓",
     "奈々篠",
     {1440, 1320, 1575, 360},
     &kokoro::Profile::surname},
    {{.name = "Label2",
      .text = "あなたの名：",
      .place = {120, 1800, 1335, 255},
      .font = GothicRegular},
     "名",
     "権兵衛",
     {1440, 1800, 1575, 360},
     &kokoro::Profile::givenName},
};

// An option group: its frame, and its options at 240 twips apart inside it, whose indexes are
// the values of the group's choice.
struct OptionGroupRow {
    const char* frameName;
    const char* frameCaption;
    TwipsRect place;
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

constexpr OptionGroupRow GenderGroup{
    .frameName = "Frame1",
    .frameCaption = "性別",
    .place = {3120, 1200, 1335, 1095},
    .optionName = "性別",
    .optionHeight = 300,
    .optionFont = {Gothic, 12, true},
    .options = {{"おとこ", 1095}, {"おかま", 1095}, {"おんな", 1095}},
    .optionCount = 3};
constexpr OptionGroupRow LeaningGroup{.frameName = "Frame2",
                                      .frameCaption = "何系？",
                                      .place = {120, 2400, 2895, 1575},
                                      .optionName = "何系",
                                      .optionHeight = 255,
                                      .optionFont = DefaultFont,
                                      .options = {{"どちらかといえば運動系", 2175},
                                                  {"どちらかといえば知識系", 2175},
                                                  {"どちらかといえば御笑い系", 2295},
                                                  {"どちらかといえば金持ち系", 2295},
                                                  {"どちらかといえばジャニーズ系", 2655}},
                                      .optionCount = 5};
constexpr OptionGroupRow TemperamentGroup{
    .frameName = "Frame3",
    .frameCaption = "性格",
    .place = {3120, 2400, 1335, 1575},
    .optionName = "性格",
    .optionHeight = 255,
    .optionFont = DefaultFont,
    .options = {{"怒りんぼ", 975}, {"楽観的", 975}, {"悲観的", 975}, {"敏感", 975}, {"鈍感", 975}},
    .optionCount = 5};

QLineEdit* addNameBox(QWidget* parent, const NameBoxRow& row, const QLabel* caption) {
    auto* box = new NameBox(QString::fromUtf8(row.text), parent);
    box->setObjectName(QString::fromUtf8(row.name));
    box->setAccessibleName(spokenCaption(caption->text()));
    box->setGeometry(twipsRect(row.place));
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
void keepTabOnSelected(const QButtonGroup* group) {
    for (QAbstractButton* option : group->buttons()) {
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// The group's options, each with its index as its id in the group.
QButtonGroup* addOptionGroup(QWidget* parent, const OptionGroupRow& row) {
    const QString frameCaption = QString::fromUtf8(row.frameCaption);
    auto* frame = new QGroupBox(frameCaption, parent);
    frame->setObjectName(QString::fromUtf8(row.frameName));
    frame->setAccessibleName(frameCaption);
    frame->setGeometry(twipsRect(row.place));
    setBackground(frame, Cream);
    followPlatformText(frame, Cream);

    auto* group = new QButtonGroup(frame);
    for (int index = 0; index < row.optionCount; ++index) {
        const auto& option = row.options[index];
        auto* button = new OptionButton(QString::fromUtf8(option.caption), frame);
        button->setObjectName(QString::fromUtf8(row.optionName));
        // Read with its group, since "おかま" or "敏感" alone does not say what was asked.
        button->setAccessibleName(spokenText(frameCaption, button->text()));
        button->setGeometry(twipsRect({120, 240 + 240 * index, option.width, row.optionHeight}));
        button->setFont(makeFont(row.optionFont));
        fitCaption(button);
        setBackground(button, Cream);
        button->setChecked(index == 0);
        group->addButton(button, index);
    }
    keepTabOnSelected(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, frame,
                     [group] { keepTabOnSelected(group); });
    return group;
}

template <typename Choice> std::optional<Choice> selectedOf(const QButtonGroup* group) {
    const int index = group->checkedId();
    return index < 0 ? std::nullopt : std::optional<Choice>(static_cast<Choice>(index));
}

} // namespace

InputWindow::InputWindow(kokoro::RandomSource& source)
    : TopLevelWindow("frmMain", QString::fromUtf8(Caption), 5385, 4065, Cream,
                     TitleButtons::MinimizeAndClose),
      source_(source) {
    setWindowIcon(programIcon());

    // From the back of the window to the front.
    titleShadow_ = addLabel(this, TitleShadow);
    title_ = addLabel(this, Title);
    // The caption's faces would be read out as brackets and carets; the title says the name.
    setAccessibleName(title_->text());
    addLabel(this, Explanation);
    std::array<QLabel*, std::size(NameBoxes)> captions{};
    for (std::size_t row = 0; row < std::size(NameBoxes); ++row) {
        captions[row] = addLabel(this, NameBoxes[row].caption);
    }

    QPushButton* diagnoseButton = addButton(this, DiagnoseButton);
    QPushButton* quitButton = addButton(this, QuitButton);
    for (std::size_t row = 0; row < std::size(NameBoxes); ++row) {
        nameBoxes_[row] = addNameBox(this, NameBoxes[row], captions[row]);
    }
    genders_ = addOptionGroup(this, GenderGroup);
    leanings_ = addOptionGroup(this, LeaningGroup);
    temperaments_ = addOptionGroup(this, TemperamentGroup);

    setDefaultButton(diagnoseButton);
    setCancelButton(quitButton);

    QList<QWidget*> order(nameBoxes_.begin(), nameBoxes_.end());
    for (const QButtonGroup* group : {genders_, leanings_, temperaments_}) {
        for (QAbstractButton* option : group->buttons()) {
            order.append(option);
        }
    }
    order.append(diagnoseButton);
    order.append(quitButton);
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    nameBoxes_.front()->setFocus();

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
            // Whether the title is clipped, and so its tooltip, follows its new width.
            setLabelText(title, title->text());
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
    kokoro::Profile profile;
    for (std::size_t row = 0; row < std::size(NameBoxes); ++row) {
        profile.*NameBoxes[row].profileName = nameBoxes_[row]->text().toStdU16String();
    }
    profile.gender = selectedOf<kokoro::Gender>(genders_);
    profile.leaning = selectedOf<kokoro::Leaning>(leanings_);
    profile.temperament = selectedOf<kokoro::Temperament>(temperaments_);
    return profile;
}

std::optional<kokoro::Gender> InputWindow::selectedGender() const {
    return selectedOf<kokoro::Gender>(genders_);
}

void InputWindow::diagnose() {
    const kokoro::Profile profile = readProfile();
    emit diagnosed(kokoro::Diagnose(profile, source_));
}

} // namespace kokoro::ui
