-- 標準スキン: 問題を上に、回答欄と選択肢を中ほどに、成績を下に並べる簡素なデザイン。
-- 色とフォントは「スキン」のオプションで学習者ごとに変えられます。

DesignName = "標準"
BackgroundImageFile = ""
BackgroundColor = ""
DlgWidth_n = 640
DlgHeight_n = 480

local mainFont = ZEL.LoadUserVar("MainFont", "font", "14,0,0,0,0,ＭＳ ゴシック,SHIFTJIS")
local textColor = ZEL.LoadUserVar("TextColor", "color", "000000")
local lineColor = ZEL.LoadUserVar("LineColor", "color", "8080c0")
local bannerColor = ZEL.LoadUserVar("BannerColor", "color", "c00000")

local function Visible(shown)
  if shown then return "Normal" end
  return "Hide"
end

local function PlaceChoices(shown)
  for i = 1, 4 do
    local top = 200 + (i - 1) * 36
    ZEL.MoveButton(20, top, 60, top + 30, "Select4-" .. i, tostring(i), Visible(shown))
    ZEL.MoveEdit(70, top, 620, top + 30, "Select4-" .. i)
  end
  ZEL.MoveButton(20, 346, 160, 376, "Select4-GiveUp", "わからない", Visible(shown))
end

local function PlaceCardButtons(shown)
  ZEL.MoveButton(20, 200, 160, 236, "Q-Card", "問題", Visible(shown))
  ZEL.MoveButton(170, 200, 310, 236, "A-Card", "答え", Visible(shown))
  ZEL.MoveButton(330, 200, 470, 236, "Card-OK", "わかった", Visible(shown))
  ZEL.MoveButton(480, 200, 620, 236, "Card-NG", "わからない", Visible(shown))
end

function OnInit()
  ZEL.CreateFont(0, "9,0,0,0,0,ＭＳ ゴシック,SHIFTJIS")
  ZEL.CreateFont(5, mainFont)
  ZEL.CreateFont(6, "10,0,0,0,0,ＭＳ ゴシック,SHIFTJIS")
  ZEL.CreateFont(7, "10,1,0,0,0,ＭＳ ゴシック,SHIFTJIS")

  ZEL.MoveEdit(20, 40, 620, 100, "Question")
  ZEL.MoveEdit(20, 104, 620, 128, "Pronounce")
  ZEL.MoveEdit(20, 132, 620, 160, "AnswerIndicator")
  ZEL.MoveEdit(20, 164, 620, 192, "MistakeIndicator")

  local typing = ZEL.mode_input or ZEL.mode == "dictation"
  if typing then
    ZEL.MoveEdit(20, 200, 540, 230, "Reply")
  else
    ZEL.MoveEdit(0, -100, 10, -90, "Reply")
  end
  ZEL.MoveButton(550, 200, 620, 230, "ok", "OK", Visible(typing))
  PlaceChoices(ZEL.mode_select)
  PlaceCardButtons(ZEL.mode == "card")

  ZEL.MoveEdit(20, 384, 620, 420, "Hint")
  ZEL.MoveButton(20, 424, 100, 448, "Hint", "ヒント", "Normal")
  ZEL.MoveButton(540, 424, 620, 448, "cancel", "中断", "Normal")
  ZEL.MoveBar(110, 428, 330, 444, "TransNumber")
  ZEL.MoveBar(340, 428, 530, 444, "ReplyLimit")
end

function OnUpdate()
  ZEL.DrawString(20, 8, 620, 32, "%strTitle%", "Left", 7, textColor)
  ZEL.DrawLine(20, 34, 620, 34, lineColor)
  if ZEL.use_default_pronounce then
    ZEL.DrawImage(100, 0, 0, 0, 0, 20, 106, 0, 0)
  end
  if ZEL.display_banner then
    ZEL.DrawString(20, 350, 620, 378, "%strBanner%", "Center", 7, bannerColor)
  end
  ZEL.DrawString(20, 452, 620, 470,
    "正解 %nCorrectsAll%　不正解 %nMistakesAll%　残り %nRemindQuestions%　得点 %nPoint%",
    "Right", 6, textColor)
end
