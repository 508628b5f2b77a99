#pragma once

#include <QString>

#include <functional>

class CSystemSettings;
class CUserOptions;
class OptionForm;
struct OptionBinding;

// Copies the options into the values of the page controls and back, by the bindings of
// the pages, with the rules of the controls that stand for an option in their own way
// (sound files, opacity, the typing page's count of answers).
class OptionExchange
{
public:
    static const QString kNotUpdatedMessage;     // "更新できませんでした"
    static const QString kCorrectSoundMissing;   // the switched-on sound file is missing
    static const QString kIncorrectSoundMissing;

    // Whether a file exists; the dialog asks the file system, tests answer themselves.
    using FileCheck = std::function<bool(const QString &path)>;

    // The first value that cannot be stored: its page, its message (empty when only
    // "更新できませんでした" is to be said).
    struct Failure
    {
        int page = 0;
        QString message;
    };

    static void Fill(const CUserOptions &options, const CSystemSettings &system, OptionForm &form);
    // Checks every value in the exchange order; true when all can be stored, otherwise
    // failure tells the first that cannot. Nothing is changed.
    static bool Validate(const OptionForm &form, const FileCheck &exists, Failure &failure);
    // Stores the values that Validate accepted.
    static void Store(const OptionForm &form, CUserOptions &options, CSystemSettings &system);
    // "標準に戻す": the controls of the times, sounds, hints and limits to the options'
    // own defaults (a sound's check box keeps its state), and the skin and data file paths
    // back to the values in force.
    static void RestoreDefaults(const CUserOptions &options, const CSystemSettings &system, OptionForm &form);

private:
    static void FillBinding(const OptionBinding &binding, const CUserOptions &options, const CSystemSettings &system,
                            bool fromDefault, OptionForm &form);
};
