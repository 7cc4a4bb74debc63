// The ID card window's design: five lines of results, the gender, a portrait, a print button.
#pragma once

#include "design_rows.h"
#include "portrait_files.h"

namespace kokoro::design::id_card_window {

inline constexpr FontStyle LineFont{Mincho, 9, false};

inline constexpr WindowRow Window{.name = "IDカード",
                                  .caption = "IDカード",
                                  .width = 5505,
                                  .height = 1830,
                                  .background = rgb(0, 0, 0)};

// Each card line is its prefix followed directly by the text of one result label of the result
// window, from the back of the card to the front: code name, full name, nickname, special move,
// saying.
struct CardLine {
    LabelRow label;
    const char* prefix;
    const char* takenFrom;
};
inline constexpr CardLine CardLines[] = {
    {{.name = "コードネーム",
      .text = "CodeName：ダッシュ奈々篠イカール999999999",
      .place = {0, 0, 5535, 255},
      .font = {Mincho, 12, false},
      .colour = rgb(255, 192, 192)},
     "CodeName：",
     "コードネーム"},
    {{.name = "名前",
      .text = "●Name：奈々篠権兵衛",
      .place = {1440, 240, 4095, 255},
      .font = LineFont,
      .colour = rgb(255, 224, 192)},
     "●Name：",
     "本名"},
    {{.name = "ニックネーム",
      .text = "●Nickname：デューク奈々篠",
      .place = {1440, 480, 4095, 255},
      .font = LineFont,
      .colour = rgb(255, 255, 192)},
     "●Nickname：",
     "あだ名"},
    {{.name = "技能",
      .text = "●Skill：怒りの権兵衛パンチ",
      .place = {1440, 720, 4095, 255},
      .font = LineFont,
      .colour = rgb(192, 255, 192)},
     "●Skill：",
     "必殺技"},
    {{.name = "名言",
      .text = "●Wise saying：奈々篠の上にも三年",
      .place = {1440, 960, 4095, 375},
      .font = LineFont,
      .colour = rgb(192, 255, 255)},
     "●Wise saying：",
     "名言"},
};

inline constexpr LabelRow GenderLabel{.name = "性別",
                                      .text = "MAN",
                                      .place = {1440, 1320, 1215, 375},
                                      .font = {Mincho, 14.25, true},
                                      .colour = rgb(192, 192, 255)};

inline constexpr ButtonRow PrintButton{.name = "印刷",
                                       .caption = "印刷(&P)",
                                       .place = {4320, 1320, 1095, 375},
                                       .background = rgb(255, 255, 192)};

// The portrait's box: the picture plus a two-pixel sunken edge, its top-left corner fixed.
inline constexpr const char* FaceName = "顔";
inline constexpr const char* FaceSpokenName = "肖像";
inline constexpr TwipsRect FacePlace{120, 240, 1275, 1515};

// The gender's text, the portrait's file and what a screen reader says the portrait shows, by
// the input window's gender index; Male first, then Okama, every other value a woman's card.
struct GenderRow {
    const char* text;
    const char* portrait;
    const char* drawing;
    const char* portraitDescription;
};
inline constexpr GenderRow Genders[] = {
    {"MAN", MalePortraitFile, MalePortraitDrawing, "男性の肖像"},
    {"OKAMA", OkamaPortraitFile, OkamaPortraitDrawing, "おかまの肖像"},
    {"WOMAN", FemalePortraitFile, FemalePortraitDrawing, "女性の肖像"},
};
inline constexpr const char* DefaultPortraitDescription = "覆面の忍者の肖像";

inline constexpr const char* TabOrder[] = {PrintButton.name};

// The card's files are offered as the stem alone, or the stem, the joiner and the code name cut
// at FileNameLength UTF-16 code units (long enough for any code name the user will read, short
// enough for every file system), with each refused character in it replaced.
inline constexpr const char* FileStem = "IDカード";
inline constexpr const char* FileJoiner = "_";
inline constexpr int FileNameLength = 64;
// Windows refuses these too, and the card's files may be carried there; control characters and
// line and paragraph separators are refused as well.
inline constexpr const char* FileNameRefused = "/\\:*?\"<>|";
inline constexpr char16_t FileNameReplacement = u'_';

// 印刷 asks first, with this title and text.
inline constexpr const char* PrintQuestionTitle = "IDカード発行";
inline constexpr const char* PrintQuestion = "ＩＤカードを印刷します。";

} // namespace kokoro::design::id_card_window
