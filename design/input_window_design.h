// The input window's design: its caption, title, name boxes, option groups and buttons.
#pragma once

#include "design_rows.h"

namespace kokoro::design::input_window {

inline constexpr Rgb Cream = rgb(255, 255, 192);
inline constexpr FontStyle DefaultFont{};
inline constexpr FontStyle GothicRegular{Gothic, 12, false};
inline constexpr FontStyle MinchoTitle{Mincho, 36, true};

inline constexpr WindowRow Window{.name = "frmMain",
                                  .caption = "ココロミトオス( ^ _ ^ ) ( ` _ ' ) ( ; _ ; ) ★彡",
                                  .width = 5385,
                                  .height = 4065,
                                  .background = Cream};

// The title and its shadow, widened at load to the window's outer width, and the line under
// them.
inline constexpr LabelRow TitleShadow{.name = "タイトル影",
                                      .text = "ココロミトオス",
                                      .place = {120, 120, 4215, 735},
                                      .font = MinchoTitle,
                                      .colour = rgb(128, 128, 128),
                                      .alignment = TextAlign::Centre};
inline constexpr LabelRow Title{.name = "タイトル",
                                .text = "ココロミトオス",
                                .place = {50, 50, 4215, 735},
                                .font = MinchoTitle,
                                .colour = rgb(0, 0, 0),
                                .alignment = TextAlign::Centre};
inline constexpr LabelRow Explanation{.name = "説明文",
                                      .text = "あなたの性質、お教えします！質問に答えてネ！",
                                      .place = {0, 840, 5535, 255},
                                      .font = GothicRegular,
                                      .alignment = TextAlign::Centre};

// 診断 is the window's default button (Enter), 終了 its cancel button (Esc).
inline constexpr ButtonRow DiagnoseButton{.name = "診断",
                                          .caption = "診断",
                                          .place = {4560, 1320, 735, 1335},
                                          .font = {Mincho, 18, true},
                                          .background = rgb(255, 192, 192)};
inline constexpr ButtonRow QuitButton{.name = "終了",
                                      .caption = "終了",
                                      .place = {4560, 2640, 735, 1335},
                                      .font = {Mincho, 18, true},
                                      .background = rgb(192, 192, 255)};

// A name box and the label that captions it, which a screen reader reads as the box's name.
struct NameBoxRow {
    LabelRow caption;
    const char* name;
    const char* text;
    TwipsRect place;
    FontStyle font;
};
// The surname first, then the given name, in the tab order.
inline constexpr NameBoxRow NameBoxes[] = {
    {{.name = "Label1",
      .text = "あなたの姓：",
      .place = {120, 1320, 1335, 255},
      .font = GothicRegular},
     "姓",
     "奈々篠",
     {1440, 1320, 1575, 360},
     GothicRegular},
    {{.name = "Label2",
      .text = "あなたの名：",
      .place = {120, 1800, 1335, 255},
      .font = GothicRegular},
     "名",
     "権兵衛",
     {1440, 1800, 1575, 360},
     GothicRegular},
};

// An option group: its frame, and its options OptionStep twips apart inside it, whose indexes
// are the values of the group's choice; index 0 is selected at start.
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
inline constexpr int OptionLeft = 120;
inline constexpr int OptionStep = 240;
constexpr TwipsRect optionPlace(const OptionGroupRow& group, int index) {
    return {OptionLeft, OptionStep + OptionStep * index, group.options[index].width,
            group.optionHeight};
}

inline constexpr OptionGroupRow GenderGroup{
    .frameName = "Frame1",
    .frameCaption = "性別",
    .place = {3120, 1200, 1335, 1095},
    .optionName = "性別",
    .optionHeight = 300,
    .optionFont = {Gothic, 12, true},
    .options = {{"おとこ", 1095}, {"おかま", 1095}, {"おんな", 1095}},
    .optionCount = 3};
inline constexpr OptionGroupRow LeaningGroup{.frameName = "Frame2",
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
inline constexpr OptionGroupRow TemperamentGroup{
    .frameName = "Frame3",
    .frameCaption = "性格",
    .place = {3120, 2400, 1335, 1575},
    .optionName = "性格",
    .optionHeight = 255,
    .optionFont = DefaultFont,
    .options = {{"怒りんぼ", 975}, {"楽観的", 975}, {"悲観的", 975}, {"敏感", 975}, {"鈍感", 975}},
    .optionCount = 5};

// The order Tab walks: the name boxes, each option group (at its selected option), 診断, 終了.
inline constexpr const char* TabOrder[] = {
    NameBoxes[0].name,          NameBoxes[1].name,   GenderGroup.frameName, LeaningGroup.frameName,
    TemperamentGroup.frameName, DiagnoseButton.name, QuitButton.name};

} // namespace kokoro::design::input_window
