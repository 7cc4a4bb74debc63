// The input window: names and choices in, a diagnosis out; closing it ends the program.
#include "input_window.h"

#include "accessible_text.h"
#include "application.h"
#include "buttons.h"
#include "colours.h"
#include "fonts.h"
#include "guarded.h"
#include "input_window_design.h"
#include "labels.h"
#include "name_box.h"
#include "option_button.h"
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

using namespace design::input_window;

// The profile's name that each name box holds, in the order of the design's name boxes.
constexpr std::u16string kokoro::engine::Profile::*ProfileNames[] = {
    &kokoro::engine::Profile::surname, &kokoro::engine::Profile::givenName};
static_assert(std::size(ProfileNames) == std::size(NameBoxes));

QLineEdit* addNameBox(QWidget* parent, const NameBoxRow& row, const QLabel* caption) {
    auto* box = new toolkit::NameBox(QString::fromUtf8(row.text), parent);
    box->setObjectName(QString::fromUtf8(row.name));
    box->setAccessibleName(toolkit::spokenCaption(caption->text()));
    box->setGeometry(toolkit::twipsRect(row.place));
    box->setFont(toolkit::makeFont(row.font));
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
    button->setFont(toolkit::fittedFont(button->font(), button->text(), width));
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
    frame->setGeometry(toolkit::twipsRect(row.place));
    toolkit::setBackground(frame, Cream);
    toolkit::followPlatformText(frame, Cream);

    auto* group = new QButtonGroup(frame);
    for (int index = 0; index < row.optionCount; ++index) {
        const auto& option = row.options[index];
        auto* button = new toolkit::OptionButton(QString::fromUtf8(option.caption), frame);
        button->setObjectName(QString::fromUtf8(row.optionName));
        // Read with its group, since "おかま" or "敏感" alone does not say what was asked.
        button->setAccessibleName(toolkit::spokenText(frameCaption, button->text()));
        button->setGeometry(toolkit::twipsRect(optionPlace(row, index)));
        button->setFont(toolkit::makeFont(row.optionFont));
        fitCaption(button);
        toolkit::setBackground(button, Cream);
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

InputWindow::InputWindow(kokoro::engine::RandomSource& source)
    : toolkit::TopLevelWindow(Window.name, QString::fromUtf8(Window.caption), Window.width,
                              Window.height, Window.background,
                              toolkit::TitleButtons::MinimizeAndClose),
      source_(source) {
    setWindowIcon(programIcon());

    // From the back of the window to the front.
    titleShadow_ = toolkit::addLabel(this, TitleShadow);
    title_ = toolkit::addLabel(this, Title);
    // The caption's faces would be read out as brackets and carets; the title says the name.
    setAccessibleName(title_->text());
    toolkit::addLabel(this, Explanation);
    std::array<QLabel*, std::size(NameBoxes)> captions{};
    for (std::size_t row = 0; row < std::size(NameBoxes); ++row) {
        captions[row] = toolkit::addLabel(this, NameBoxes[row].caption);
    }

    QPushButton* diagnoseButton = toolkit::addButton(this, DiagnoseButton);
    QPushButton* quitButton = toolkit::addButton(this, QuitButton);
    for (std::size_t row = 0; row < std::size(NameBoxes); ++row) {
        nameBoxes_[row] = addNameBox(this, NameBoxes[row], captions[row]);
    }
    genders_ = addOptionGroup(this, GenderGroup);
    leanings_ = addOptionGroup(this, LeaningGroup);
    temperaments_ = addOptionGroup(this, TemperamentGroup);

    setDefaultButton(diagnoseButton);
    setCancelButton(quitButton);

    // The design's tab order names the controls; an option group is its options.
    QList<QWidget*> order;
    for (const char* name : TabOrder) {
        auto* control = findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
        if (const auto* frame = qobject_cast<QGroupBox*>(control)) {
            for (QAbstractButton* option : frame->findChild<QButtonGroup*>()->buttons()) {
                order.append(option);
            }
        } else if (control) {
            order.append(control);
        }
    }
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
    const int width = toolkit::outerWidth(this);
    for (QLabel* title : {title_, titleShadow_}) {
        if (title->width() != width) {
            title->resize(width, title->height());
            // Whether the title is clipped, and so its tooltip, follows its new width.
            toolkit::setLabelText(title, title->text());
        }
    }
}

bool InputWindow::event(QEvent* event) {
    const bool handled = toolkit::TopLevelWindow::event(event);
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

kokoro::engine::Profile InputWindow::readProfile() const {
    kokoro::engine::Profile profile;
    for (std::size_t row = 0; row < std::size(NameBoxes); ++row) {
        profile.*ProfileNames[row] = nameBoxes_[row]->text().toStdU16String();
    }
    profile.gender = selectedOf<kokoro::engine::Gender>(genders_);
    profile.leaning = selectedOf<kokoro::engine::Leaning>(leanings_);
    profile.temperament = selectedOf<kokoro::engine::Temperament>(temperaments_);
    return profile;
}

std::optional<kokoro::engine::Gender> InputWindow::selectedGender() const {
    return selectedOf<kokoro::engine::Gender>(genders_);
}

void InputWindow::diagnose() {
    const kokoro::engine::Profile profile = readProfile();
    emit diagnosed(kokoro::engine::Diagnose(profile, source_));
}

} // namespace kokoro::ui
