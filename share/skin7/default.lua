-- 標準スキン
--
-- 上から、見出し（指示と学習モード）、進み具合、問題、回答欄または選択肢、正誤の
-- メッセージ、ヒント、操作ボタン、ファンクションキー（2 段）、成績の順に並べます。
-- 色とフォントは「スキン」のオプションで学習者ごとに変えられます。
-- 回答を待つ間、見出しの下の細い帯がゆっくり往復します。
-- 画面が低いときは窓を低くし、下の段を窓の下端に付けたまま、問題の欄と選択肢を詰めます。

DesignName = "標準"
DlgWidth_n = 700
DlgHeight_n = 640
BackgroundColor = ""
BackgroundImageFile = ZEL.LoadUserVar("BackImage", "imagefile", "default-back.bmp")

-- 学習者が変えられるフォント（高さ, 太字, 斜体, 下線, 取り消し線, 書体）
local titleFont = ZEL.LoadUserVar("TitleFont", "font", "16,1,0,0,0,メイリオ,SHIFTJIS")
local questionFont = ZEL.LoadUserVar("QuestionFont", "font", "22,0,0,0,0,メイリオ,SHIFTJIS")
local answerFont = ZEL.LoadUserVar("AnswerFont", "font", "17,0,0,0,0,メイリオ,SHIFTJIS")
local choiceFont = ZEL.LoadUserVar("ChoiceFont", "font", "15,0,0,0,0,メイリオ,SHIFTJIS")
local hintFont = ZEL.LoadUserVar("HintFont", "font", "14,0,0,0,0,メイリオ,SHIFTJIS")
local smallFont = ZEL.LoadUserVar("SmallFont", "font", "13,0,0,0,0,メイリオ,SHIFTJIS")
local buttonFont = ZEL.LoadUserVar("ButtonFont", "font", "12,0,0,0,0,ＭＳ Ｐゴシック,SHIFTJIS")

-- 学習者が変えられる色（rrggbb）
local headerColor = ZEL.LoadUserVar("HeaderColor", "color", "3b6ea5")
local headerTextColor = ZEL.LoadUserVar("HeaderTextColor", "color", "ffffff")
local panelColor = ZEL.LoadUserVar("PanelColor", "color", "ffffff")
local lineColor = ZEL.LoadUserVar("LineColor", "color", "a9bcd6")
local textColor = ZEL.LoadUserVar("TextColor", "color", "2b3440")
local questionColor = ZEL.LoadUserVar("QuestionColor", "color", "1d3557")
local accentColor = ZEL.LoadUserVar("AccentColor", "color", "e08a2c")
local rightColor = ZEL.LoadUserVar("RightColor", "color", "2e8b57")
local wrongColor = ZEL.LoadUserVar("WrongColor", "color", "c0392b")
local statusColor = ZEL.LoadUserVar("StatusColor", "color", "e9eef5")

-- フォント番号
local BUTTON, QUESTION, HINT, TITLE, SMALL, ANSWER, CHOICE = 0, 5, 6, 7, 8, 9, 10

-- 画面の配置
local LEFT, RIGHT = 16, 684
local HEADER_BOTTOM = 38
local BAR_TOP, BAR_BOTTOM = 44, 60
local STRIP_TOP, STRIP_BOTTOM = 63, 66
local STRIP_LENGTH = 88
local FKEY_WIDTH, FKEY_HEIGHT, FKEY_GAP = 108, 24, 4

-- 低い画面では窓をこの高さまで低くでき、その高さに合わせて並べ直す（OnInit の Layout）
DlgMinHeight_n = 500
-- 低くするとき、説明とヒントの欄に残す高さと、問題の欄が譲れる高さ
local HINT_LEAST = 32
local PANEL_MOST_LIFT = 30

-- 縦の位置は窓の高さで決まる（Layout）
local PANEL, CARD_PANEL, CARD_TOP, ROW_TOP
local CHOICE_HEIGHT, CHOICE_STEP
local TYPING_MESSAGE_TOP, CARD_MESSAGE_TOP, SELECT_MESSAGE_TOP
local HINT_BOTTOM, BUTTON_TOP, FKEY_TOP, STATUS_TOP, STATUS_BOTTOM

local MODE_LABELS = {
  je = "日→英  入力",
  ej4 = "英→日  4択",
  ej = "英→日  入力",
  je4 = "日→英  4択",
  speedreply = "スピード回答",
  card = "単語カード",
  dictation = "ディクテーション",
}

local FUNCTION_KEYS = {
  "F1 ヘルプ", "F2 ヒント", "F3 文字数", "F4 編集", "F5 再読込", "F6 スキン",
  "F7 一覧", "F8 発音", "F9 前の発音", "F10 PDIC", "F11 設定", "F12 検索",
}

local OFF = {0, -100, 10, -90}
local markLoaded = false

local function IsTyping()
  return ZEL.mode_input or ZEL.mode == "dictation"
end

local function IsCard()
  return ZEL.mode == "card"
end

-- 状態を画面が管理するボタンは、その表示を変えない
local KEEP = "Keep"

local function Panel()
  if IsCard() then return CARD_PANEL end
  return PANEL
end

-- 正誤のメッセージとヒントの欄はモードごとに置き場所が違う
local function MessageTop()
  if ZEL.mode_select then return SELECT_MESSAGE_TOP end
  if IsCard() then return CARD_MESSAGE_TOP end
  return TYPING_MESSAGE_TOP
end

-- 説明とヒントの欄: メッセージの下からボタンの上まで
local function HintRect()
  local top = MessageTop() + 38
  if ZEL.mode_select then top = MessageTop() + 34 end
  return {LEFT, top, RIGHT, HINT_BOTTOM}
end

local function ChoiceTop(i)
  return ROW_TOP + (i - 1) * CHOICE_STEP
end

-- 問題の欄から下の段: 問題の欄を lift だけ低くし、選択肢を step おきに置く
-- （カードは問題の欄を大きく取り、ボタンをその下に置く。選択肢は、窓の高さが足りれば
-- 2 行まで入る高さ）
local function PlaceMiddleRows(lift, step)
  PANEL = {LEFT, 70, RIGHT, 178 - lift}
  CARD_PANEL = {LEFT, 70, RIGHT, 262 - lift}
  CARD_TOP = 272 - lift
  ROW_TOP = 186 - lift
  CHOICE_STEP = step
  CHOICE_HEIGHT = step - 4
  TYPING_MESSAGE_TOP = 310 - lift
  CARD_MESSAGE_TOP = 314 - lift
  SELECT_MESSAGE_TOP = ChoiceTop(4) + CHOICE_HEIGHT + 8
end

-- 操作ボタン、ファンクションキーと成績の行は窓の下端に付け、足りない高さはまず問題の欄から、
-- 次に選択肢から取って、説明とヒントの欄を残す
local function Layout(height)
  height = math.max(height, DlgMinHeight_n)
  STATUS_BOTTOM = height - 10
  STATUS_TOP = height - 32
  FKEY_TOP = height - 94
  BUTTON_TOP = height - 128
  HINT_BOTTOM = height - 134
  local step = 54
  PlaceMiddleRows(0, step)
  local short = HintRect()[2] + HINT_LEAST - HINT_BOTTOM
  local lift = math.max(0, math.min(short, PANEL_MOST_LIFT))
  short = short - lift
  if short > 0 and ZEL.mode_select then
    step = step - math.ceil(short / 4)
  end
  PlaceMiddleRows(lift, step)
end

Layout(DlgHeight_n)

-- そのモードで使わない部品は画面の外へ
local function PutAway(name)
  ZEL.MoveEdit(OFF[1], OFF[2], OFF[3], OFF[4], name)
end

local function PutAwayButton(name, caption)
  ZEL.MoveButton(OFF[1], OFF[2], OFF[3], OFF[4], name, caption, "Hide")
end

local function PlaceTyping()
  ZEL.MoveEdit(LEFT, ROW_TOP, 572, ROW_TOP + 34, "Reply", ANSWER)
  ZEL.MoveButton(580, ROW_TOP, RIGHT, ROW_TOP + 34, "ok", "これでよい", "Normal")
  ZEL.MoveEdit(LEFT, ROW_TOP + 42, RIGHT, ROW_TOP + 74, "AnswerIndicator", ANSWER)
  ZEL.MoveEdit(LEFT, ROW_TOP + 78, RIGHT, TYPING_MESSAGE_TOP - 6, "MistakeIndicator", HINT)
end

local function PlaceChoices()
  for i = 1, 4 do
    local top = ChoiceTop(i)
    local buttonTop = top + math.floor((CHOICE_HEIGHT - 30) / 2)
    ZEL.MoveButton(LEFT, buttonTop, 58, buttonTop + 30, "Select4-" .. i, "&" .. i, KEEP)
    -- 枠の内側に置く（枠は OnUpdate で描く）
    ZEL.MoveEdit(67, top + 1, RIGHT - 1, top + CHOICE_HEIGHT - 1, "Select4-" .. i, CHOICE, textColor, panelColor)
  end
  ZEL.MoveButton(LEFT, SELECT_MESSAGE_TOP, 196, SELECT_MESSAGE_TOP + 26, "Select4-GiveUp", "&0 わからない", KEEP)
end

local function PutAwayChoices()
  for i = 1, 4 do
    PutAwayButton("Select4-" .. i, "&" .. i)
    PutAway("Select4-" .. i)
  end
  PutAwayButton("Select4-GiveUp", "&0 わからない")
end

local CARD_BUTTONS = {
  {"Q-Card", "&Q 問題を見る(SPACE)", LEFT, 224},
  {"A-Card", "&A 答えを見る(SPACE)", LEFT, 224},
  {"Card-OK", "&OK 覚えた", 232, 456},
  {"Card-NG", "&NG まだ", 464, RIGHT},
}

local function PlaceCards()
  for _, button in ipairs(CARD_BUTTONS) do
    if IsCard() then
      ZEL.MoveButton(button[3], CARD_TOP, button[4], CARD_TOP + 34, button[1], button[2], KEEP)
    else
      PutAwayButton(button[1], button[2])
    end
  end
end

function OnInit()
  local _, height = ZEL.GetWindowSize()
  Layout(height)
  ZEL.CreateFont(BUTTON, buttonFont)
  ZEL.CreateFont(QUESTION, questionFont)
  ZEL.CreateFont(HINT, hintFont)
  ZEL.CreateFont(TITLE, titleFont)
  ZEL.CreateFont(SMALL, smallFont)
  ZEL.CreateFont(ANSWER, answerFont)
  ZEL.CreateFont(CHOICE, choiceFont)

  ZEL.MoveBar(LEFT, BAR_TOP, RIGHT, BAR_BOTTOM, "TransNumber")
  local panel = Panel()
  ZEL.MoveEdit(panel[1] + 12, panel[2] + 8, panel[3] - 12, panel[4] - 30, "Question", QUESTION, questionColor, panelColor)
  ZEL.MoveEdit(panel[1] + 12, panel[4] - 28, panel[3] - 12, panel[4] - 4, "Pronounce", HINT, textColor, panelColor)

  if IsTyping() then
    PlaceTyping()
  else
    PutAway("Reply")
    PutAwayButton("ok", "これでよい")
    PutAway("AnswerIndicator")
    PutAway("MistakeIndicator")
  end
  if ZEL.mode_select then
    PlaceChoices()
  else
    PutAwayChoices()
  end
  PlaceCards()

  local hint = HintRect()
  ZEL.MoveEdit(hint[1] + 1, hint[2] + 1, hint[3] - 1, hint[4] - 1, "Hint", HINT, textColor, panelColor)

  ZEL.MoveButton(LEFT, BUTTON_TOP, 124, BUTTON_TOP + 26, "Hint", "ヒント(&G)", KEEP)
  ZEL.MoveButton(130, BUTTON_TOP, 274, BUTTON_TOP + 26, "LastQuestionModify", "さっきの問題...(&B)", KEEP)
  ZEL.MoveButton(280, BUTTON_TOP, 384, BUTTON_TOP + 26, "EditPopup", "編集...(&E)", "Normal")
  ZEL.MoveBar(392, BUTTON_TOP + 7, 576, BUTTON_TOP + 19, "ReplyLimit")
  ZEL.MoveButton(584, BUTTON_TOP, RIGHT, BUTTON_TOP + 26, "cancel", "逃げる", "Normal")

  -- ファンクションキーは 6 個ずつ 2 段に
  for i, caption in ipairs(FUNCTION_KEYS) do
    local column = (i - 1) % 6
    local top = FKEY_TOP + math.floor((i - 1) / 6) * (FKEY_HEIGHT + FKEY_GAP)
    local left = LEFT + column * (FKEY_WIDTH + FKEY_GAP)
    ZEL.MoveButton(left, top, left + FKEY_WIDTH, top + FKEY_HEIGHT, string.format("Func%02d", i), caption, "Normal")
  end

  -- 見出しの印。読めなくても画面は描ける
  markLoaded = pcall(ZEL.LoadImageFile, 0, "default-mark.bmp")
end

-- 見出しの下の帯: 回答を待つ間だけ、短い印がゆっくり往復する
local phase = 0
local PERIOD = 120 -- 30 ms x 120 = 3.6 秒で一往復
local stripWasMoving = false

local function StripMoves()
  return ZEL.tstate == "reply" or ZEL.tstate == "reinput"
end

local function DrawActivityStrip()
  ZEL.FillRect(LEFT, STRIP_TOP, RIGHT, STRIP_BOTTOM, lineColor)
  if StripMoves() then
    local travel = (RIGHT - LEFT) - STRIP_LENGTH
    local x = LEFT + math.floor(travel * (0.5 - 0.5 * math.cos(phase / PERIOD * 2 * math.pi)))
    ZEL.FillRect(x, STRIP_TOP, x + STRIP_LENGTH, STRIP_BOTTOM, accentColor)
  end
end

local function DrawHeader()
  local width = ZEL.GetWindowSize()
  ZEL.FillRect(0, 0, width, HEADER_BOTTOM, headerColor)
  if markLoaded then
    ZEL.DrawImage(0, 0, 0, 28, 28, LEFT, 5, LEFT + 28, 33)
  end
  -- カードの指示は長いので小さな字で
  local titleSlot = TITLE
  if ZEL.mode == "card" then titleSlot = SMALL end
  ZEL.DrawString(LEFT + 38, 9, 560, HEADER_BOTTOM, "%strTitle%", "Left", titleSlot, headerTextColor)
  ZEL.DrawString(560, 11, RIGHT, HEADER_BOTTOM, MODE_LABELS[ZEL.mode] or "", "Right", SMALL, headerTextColor)
end

local function DrawQuestionPanel()
  local panel = Panel()
  ZEL.FillRect(panel[1], panel[2], panel[3], panel[4], panelColor)
  local border = lineColor
  if ZEL.tstate == "wait_flash" or ZEL.tstate == "reinput" then
    border = wrongColor
  end
  ZEL.DrawBorder(panel[1], panel[2], panel[3] - 1, panel[4] - 1, border)
  if ZEL.mode == "dictation" and ZEL.tstate == "reply" then
    ZEL.DrawString(panel[1], panel[2] + 36, panel[3], panel[2] + 64,
      "♪ 聞こえた英文を入力してください（F8 でもう一度聞けます）", "Center", HINT, textColor)
  end
  if ZEL.use_default_pronounce then
    ZEL.DrawImage(100, 0, 0, 0, 0, panel[1] + 14, panel[4] - 26, 0, 0)
  end
end

local function MessageColor()
  if ZEL.tstate == "wait_flash" or ZEL.tstate == "reinput" then
    return wrongColor
  end
  if ZEL.tstate == "wait_displayanswer" or ZEL.tstate == "wait_nexttrigger" then
    return rightColor
  end
  return textColor
end

local function DrawJudgeMessage()
  local top = MessageTop()
  if ZEL.mode_select then
    ZEL.DrawString(208, top + 2, RIGHT, top + 28, "%strResultComment%", "Left", TITLE, MessageColor())
  else
    ZEL.DrawString(LEFT, top, RIGHT, top + 30, "%strResultComment%", "Center", TITLE, MessageColor())
  end
end

-- 選択肢とヒントの欄の枠（部品そのものには枠がない）
local function DrawFrames()
  if ZEL.mode_select then
    for i = 1, 4 do
      local top = ChoiceTop(i)
      ZEL.DrawBorder(66, top, RIGHT - 1, top + CHOICE_HEIGHT - 1, lineColor)
    end
  end
  if ZEL.show_hint then
    local hint = HintRect()
    ZEL.DrawBorder(hint[1], hint[2], hint[3] - 1, hint[4] - 1, lineColor)
  end
end

local function RoundText()
  if ZEL.astate == "rereply" then
    return "復習 %nMistakeReply% 回目"
  end
  if ZEL.astate == "rereply2" then
    return "総復習 %nMistakeReply2% 回目"
  end
  if IsTyping() and ZEL.progress_sec >= 1000 then
    return "入力 %nInputSpeed% 字/分"
  end
  return ""
end

local function DrawStatus()
  local width = ZEL.GetWindowSize()
  -- 窓の下端まで塗る（はみ出した分は描かれない）
  ZEL.FillRect(0, STATUS_TOP - 4, width, STATUS_BOTTOM + 100, statusColor)
  ZEL.DrawLine(0, STATUS_TOP - 4, width, STATUS_TOP - 4, lineColor)
  if ZEL.display_banner then
    -- お知らせは行の幅いっぱいに出す（得点などは次の問題で戻る）
    ZEL.DrawString(LEFT, STATUS_TOP, RIGHT, STATUS_BOTTOM, "%strBanner%", "Right", SMALL, accentColor)
    return
  end
  ZEL.DrawString(LEFT, STATUS_TOP, 440, STATUS_BOTTOM,
    "正解 %nCorrectsAll%　不正解 %nMistakesAll%　残り %nRemindQuestions% / %nQuestions%　得点 %nPoint%",
    "Left", SMALL, textColor)
  ZEL.DrawString(440, STATUS_TOP, RIGHT, STATUS_BOTTOM, RoundText(), "Right", SMALL, textColor)
end

function OnUpdate()
  DrawHeader()
  DrawActivityStrip()
  DrawQuestionPanel()
  DrawFrames()
  DrawJudgeMessage()
  DrawStatus()
end

function OnTimer()
  local moving = StripMoves()
  if moving then
    phase = (phase + 1) % PERIOD
  end
  -- 止まっている帯は描き直さない（止まった直後に一度だけ描く）
  if moving or stripWasMoving then
    DrawActivityStrip()
  end
  stripWasMoving = moving
end
