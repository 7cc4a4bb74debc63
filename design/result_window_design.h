// The result window's design: the title, the five results with their captions, two buttons.
#pragma once

#include "design_rows.h"

namespace kokoro::design::result_window {

inline constexpr Rgb White = rgb(255, 255, 255);
inline constexpr FontStyle CaptionFont{Mincho, 14.25, true};

inline constexpr WindowRow Window{.name = "frm診断結果",
                                  .caption = "診断結果",
                                  .width = 7215,
                                  .height = 2925,
                                  .background = rgb(64, 0, 0)};
// The window's own foreground; every control carries its own text colour.
inline constexpr Rgb Foreground = rgb(224, 224, 224);

inline constexpr LabelRow Title{.name = "タイトル",
                                .text = "★診断結果★",
                                .place = {0, 0, 7215, 735},
                                .font = {Mincho, 36, true},
                                .colour = White,
                                .alignment = TextAlign::Centre};

// Each result: the label that shows one text of the diagnosis and the caption on its row, in
// the order of the diagnosis's texts (full name, nickname, special move, code name, saying).
// Every one is white in the caption font.
struct ResultRow {
    LabelRow result;
    LabelRow caption;
};
inline constexpr ResultRow Results[] = {
    {{.name = "本名", .text = "奈々篠 権兵衛", .place = {1920, 840, 5295, 375}},
     {.name = "Label1", .text = "あなたの本名：", .place = {120, 840, 1935, 375}}},
    {{.name = "あだ名", .text = "デューク奈々篠", .place = {2160, 1200, 5055, 375}},
     {.name = "Label2", .text = "あなたのあだ名：", .place = {120, 1200, 2160, 375}}},
    {{.name = "必殺技", .text = "怒りの権兵衛パンチ", .place = {2280, 1560, 4935, 375}},
     {.name = "Label3", .text = "あなたの必殺技：", .place = {120, 1560, 2175, 375}}},
    {{.name = "コードネーム", .text = "ダッシュ奈々篠イカール", .place = {2520, 1920, 4695, 375}},
     {.name = "Label4", .text = "あなたのｺｰﾄﾞﾈｰﾑ：", .place = {120, 1920, 2535, 375}}},
    {{.name = "名言", .text = "奈々篠の上にも三年", .place = {1920, 2280, 4935, 375}},
     {.name = "Label5", .text = "あなたの名言：", .place = {120, 2280, 1935, 375}}},
};

// A result or caption label as the window shows it.
constexpr LabelRow resultStyle(LabelRow row) {
    row.font = CaptionFont;
    row.colour = White;
    return row;
}

// First in the tab order; ends the program.
inline constexpr ButtonRow EndButton{.name = "End",
                                     .caption =
                                         "★これで終わり★　　★これで終わり★　　★これで終わり★"
                                         "　　★これで終わり★　　★これで終わり★　　★これで終わ"
                                         "り★",
                                     .place = {120, 2640, 6975, 255},
                                     .font = {Gothic, 6, false},
                                     .background = rgb(255, 192, 255),
                                     .spokenName = "これで終わり"};

inline constexpr ButtonRow CardButton{.name = "カード発行",
                                      .caption = "IDカード発行",
                                      .place = {0, 0, 1455, 375},
                                      .font = {Mincho, 9.75, true},
                                      .background = rgb(255, 255, 192)};

inline constexpr const char* TabOrder[] = {EndButton.name, CardButton.name};

} // namespace kokoro::design::result_window
