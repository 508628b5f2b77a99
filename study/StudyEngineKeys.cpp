/*
 * Maps key presses and function buttons to the name the skin receives and to the command the run
 * carries out. CommandForKey first lets a trigger key move on while the run waits for one, then
 * checks the lettered Ctrl/Alt shortcuts, and last hands the function keys to the table
 * CommandForFunctionKey, which CommandForFunctionButton shares. That table is the only place that
 * tells the F1 button from the F1 key: the button gives Help, while the key, like Alt+F4, gives no
 * command.
 */
#include "study/StudyEngineKeys.h"

#include "db/StudyMode.h"

namespace {

bool IsLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Fn as 1..12, or 0 for any other key.
int FunctionKeyNumber(int key)
{
    // Qt numbers Key_F1..Key_F12 consecutively, so F5 gives 5 - 1 + 1 = 5; F13 and beyond give 0.
    return key >= Qt::Key_F1 && key <= Qt::Key_F12 ? key - Qt::Key_F1 + 1 : 0;
}

bool Has(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifier modifier) { return modifiers.testFlag(modifier); }

} // namespace

QString StudyEngineKeys::SkinKeyName(const StudyKeyPress &press, int mode)
{
    if (const int n = FunctionKeyNumber(press.key))
        return QStringLiteral("F%1").arg(n);
    if (IsEnter(press.key))
        return QStringLiteral("ENTER");
    if (press.key == Qt::Key_Space)
        return QStringLiteral("SPACE");
    // In the typed modes letters are answer text, so the skin gets no name for them.
    // Qt::Key_A..Key_Z equal the character codes of 'A'..'Z', so the name is the capital letter.
    if (IsLetter(press.key) && !StudyMode::IsTyped(mode))
        return QString(QChar(press.key));
    return QString();
}

bool StudyEngineKeys::IsTriggerKey(const StudyKeyPress &press)
{
    return press.key == Qt::Key_Backspace || IsEnter(press.key) || press.key == Qt::Key_Space
        || IsLetter(press.key);
}

StudyCommand StudyEngineKeys::CommandForKey(const StudyKeyPress &press, bool waitingForTrigger, bool hasPrevious)
{
    const Qt::KeyboardModifiers mods = press.modifiers;
    const bool ctrl = Has(mods, Qt::ControlModifier);
    const bool alt = Has(mods, Qt::AltModifier);
    const bool shift = Has(mods, Qt::ShiftModifier);

    // This check comes before every shortcut, so while the run waits, a plain or Shift letter
    // moves on even when it is B or F. Ctrl and Alt are left out so that Ctrl+B or Alt+E still
    // reach their shortcuts.
    if (waitingForTrigger && IsTriggerKey(press) && !ctrl && !alt)
        return StudyCommand::NextQuestion;
    switch (press.key) {
    case Qt::Key_Escape:
        return StudyCommand::StopLimitsAndSounds;
    case Qt::Key_D:
        return ctrl && shift ? StudyCommand::AssignPronunciationSymbols : StudyCommand::None;
    case Qt::Key_E:
        return ctrl || alt ? StudyCommand::ContextMenu : StudyCommand::None;
    case Qt::Key_B:
        // Without a previous question, Ctrl+B gives None rather than an empty menu.
        return (ctrl || alt) && hasPrevious ? StudyCommand::PreviousQuestionMenu : StudyCommand::None;
    case Qt::Key_F:
        if (!ctrl)
            return StudyCommand::None;
        return shift ? StudyCommand::FirstWebDictionary : StudyCommand::SearchDialog;
    case Qt::Key_G:
        return ctrl ? StudyCommand::Hint : StudyCommand::None;
    default:
        break;
    }
    const int n = FunctionKeyNumber(press.key);
    // Keys outside F1..F12 that no case above caught give None. Key F1 and Alt+F4 give no command
    // here either, so Ctrl+F8 becomes SpeakExamples but Alt+F4 stays None.
    if (n == 0 || n == 1 || (n == 4 && alt))
        return StudyCommand::None;
    return CommandForFunctionKey(n, mods);
}

StudyCommand StudyEngineKeys::CommandForFunctionButton(int n, Qt::KeyboardModifiers modifiers)
{
    return n == 1 ? StudyCommand::Help : CommandForFunctionKey(n, modifiers);
}

StudyCommand StudyEngineKeys::CommandForFunctionKey(int n, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = Has(modifiers, Qt::ControlModifier);
    switch (n) {
    case 2:
        return StudyCommand::HintsPerAnswer;
    case 3:
        return StudyCommand::AnswerLengthHint;
    case 4:
        return StudyCommand::ContextMenu;
    case 5:
        return StudyCommand::ReloadSkin;
    case 6:
        return StudyCommand::SkinMenu;
    case 7:
        return StudyCommand::QuestionList;
    case 8:
        return ctrl ? StudyCommand::SpeakExamples : StudyCommand::SpeakAnswer;
    case 9:
        return StudyCommand::SpeakPreviousAnswer;
    case 10:
        return ctrl ? StudyCommand::ShowExamples : StudyCommand::DictionaryLookup;
    case 11:
        return StudyCommand::OptionsDialog;
    case 12:
        // Shift is checked before Ctrl, so Ctrl+Shift+F12 gives FirstWebDictionary.
        if (Has(modifiers, Qt::ShiftModifier))
            return StudyCommand::FirstWebDictionary;
        return ctrl ? StudyCommand::WebDictionaryMenu : StudyCommand::SearchDialog;
    default:
        return StudyCommand::None;
    }
}
