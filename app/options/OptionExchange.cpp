/*
 * Moves option values between the stored options and settings and the dialog's form, using the
 * binding table to know what each control means. Fill writes every bound control from the values
 * in force. Validate checks number ranges and checked sound files on the form. Store writes the
 * form back without checking ranges itself, so numbers stay in range only if the form passed
 * Validate. RestoreDefaults refills a fixed set of controls from defaults, then a set of paths
 * from the values in force.
 */
#include "app/options/OptionExchange.h"

#include "app/options/OpacityChoice.h"
#include "app/options/OptionBinding.h"
#include "app/options/OptionForm.h"
#include "app/options/OptionPageIds.h"
#include "settings/CBoolSettingItem.h"
#include "settings/CIntSettingItem.h"
#include "settings/CStringSettingItem.h"
#include "settings/CSystemSettings.h"
#include "settings/CUserOptions.h"

const QString OptionExchange::kNotUpdatedMessage = QStringLiteral("更新できませんでした");
const QString OptionExchange::kCorrectSoundMissing =
    QStringLiteral("正解時の効果音ファイルが見つかりません。設定し直してください。");
const QString OptionExchange::kIncorrectSoundMissing =
    QStringLiteral("不正解時の効果音ファイルが見つかりません。設定し直してください。");

namespace {

namespace P = OptionPage;
using K = BindingKind;

// Wrap a bare option index in the typed id that CUserOptions is indexed by, one helper per value
// type.
CBoolSettingItem &Flag(const CUserOptions &options, int index) { return options[UserOption::Flag{index}]; }
CIntSettingItem &Number(const CUserOptions &options, int index) { return options[UserOption::Number{index}]; }
CStringSettingItem &Text(const CUserOptions &options, int index) { return options[UserOption::Text{index}]; }

// The controls "標準に戻す" gives the option's default.
const QPair<int, int> kToDefault[] = {
    {P::kGeneral, 1101},
    {P::kReply, 1061}, {P::kReply, 1062}, {P::kReply, 1066}, {P::kReply, 1067},
    {P::kReply, 1153}, {P::kReply, 1174}, {P::kReply, 1177},
    {P::kReplyInput, 1151}, {P::kReplyInput, 1152}, {P::kReplyInput, 1065}, {P::kReplyInput, 1165},
    {P::kReplySelect, 1154}, {P::kReplySelect, 1066}, {P::kReplySelect, 1156}, {P::kReplySelect, 1068},
    {P::kReplySelect, 1155}, {P::kReplySelect, 1067}, {P::kReplySelect, 1157}, {P::kReplySelect, 1069},
    {P::kVoice, 1169}, {P::kVoice, 1199},
};

// The paths "標準に戻す" sets back to the values in force; the wave folder, the two
// template folders and the backup switch are left as they are.
const QPair<int, int> kToStored[] = {
    {P::kSkin, 1095},
    {P::kFile, 1094}, {P::kFile, 1097}, {P::kFile, 1099}, {P::kFile, 1102},
    {P::kFile, 1100}, {P::kFile, 1101}, {P::kFile, 1103}, {P::kFile, 1104},
};

// For example, RangeMessage(0, 5000) asks for an integer from 0 to 5000.
QString RangeMessage(int min, int max)
{
    return QStringLiteral("%1 から %2 までの整数を入力してください。").arg(min).arg(max);
}

} // namespace

void OptionExchange::Fill(const CUserOptions &options, const CSystemSettings &system, OptionForm &form)
{
    for (const OptionBinding &binding : OptionBindings())
        FillBinding(binding, options, system, false, form);
}

// fromDefault picks each item's Default() instead of Value(). A system binding that is not Check
// is read as a string setting.
void OptionExchange::FillBinding(const OptionBinding &b, const CUserOptions &options, const CSystemSettings &system,
                                 bool fromDefault, OptionForm &form)
{
    if (b.system) {
        if (b.kind == K::Check) {
            const CBoolSettingItem &item = system[SystemSetting::Flag{b.option}];
            form.SetValue(b.page, b.control, fromDefault ? item.Default() : item.Value());
        } else {
            const CStringSettingItem &item = system[SystemSetting::Text{b.option}];
            form.SetValue(b.page, b.control, fromDefault ? item.Default() : item.Value());
        }
        return;
    }
    auto flag = [&] {
        const CBoolSettingItem &item = Flag(options, b.option);
        return fromDefault ? item.Default() : item.Value();
    };
    auto number = [&] {
        const CIntSettingItem &item = Number(options, b.option);
        return fromDefault ? item.Default() : item.Value();
    };
    auto text = [&] {
        const CStringSettingItem &item = Text(options, b.option);
        return fromDefault ? item.Default() : item.Value();
    };
    switch (b.kind) {
    case K::Check:
        form.SetValue(b.page, b.control, flag());
        break;
    // A true value checks control; false checks partner.
    case K::RadioTrue:
        form.SetValue(b.page, b.control, flag());
        form.SetValue(b.page, b.partner, !flag());
        break;
    // A stored 1 checks control; any other value, such as 0 or 3, checks partner.
    case K::RadioOne:
        form.SetValue(b.page, b.control, number() == 1);
        form.SetValue(b.page, b.partner, number() != 1);
        break;
    // Each of these kinds shows the integer unchanged: an edit's number, a slider position, a
    // combo index or a 0x00BBGGRR colour.
    case K::Number:
    case K::Slider:
    case K::ComboData:
    case K::ColorRef:
        form.SetValue(b.page, b.control, number());
        break;
    // A stored 25 shows as index 1 (20%).
    case K::Opacity:
        form.SetValue(b.page, b.control, OpacityChoice::IndexFor(number()));
        break;
    case K::Text:
    case K::PageText:
        form.SetValue(b.page, b.control, text());
        break;
    case K::Sound:
        // A default path leaves the box as the learner set it.
        if (!fromDefault)
            form.SetValue(b.page, b.control, !text().isEmpty());
        // The path edit always gets the text, so an empty path also clears the edit.
        form.SetValue(b.page, b.partner, text());
        break;
    }
}

// Walks the table in order and stops at the first failure, filling failure with the page and a
// message. A value that is not an integer ("12a", empty) gets an empty message; one out of range
// gets RangeMessage. A sound is checked only while its box is checked: the path must be non-empty
// and pass exists.
bool OptionExchange::Validate(const OptionForm &form, const FileCheck &exists, Failure &failure)
{
    for (const OptionBinding &b : OptionBindings()) {
        if (b.kind == K::Number) {
            bool ok = false;
            const QVariant value = form.Value(b.page, b.control);
            // An invalid QVariant leaves ok false, so it fails like a non-integer.
            const int number = value.isValid() ? value.toString().toInt(&ok) : 0;
            if (!ok) {
                failure = {b.page, QString()};
                return false;
            }
            if (number < b.min || number > b.max) {
                failure = {b.page, RangeMessage(b.min, b.max)};
                return false;
            }
        } else if (b.kind == K::Sound && form.Checked(b.page, b.control)) {
            const QString path = form.Text(b.page, b.partner);
            if (path.isEmpty() || !exists(path)) {
                // The table has two Sound bindings, so any sound that is not the correct-answer
                // one gets the incorrect-answer message.
                const bool correct = b.option == UserOption::CorrectSound.index;
                failure = {b.page, correct ? kCorrectSoundMissing : kIncorrectSoundMissing};
                return false;
            }
        }
    }
    return true;
}

void OptionExchange::Store(const OptionForm &form, CUserOptions &options, CSystemSettings &system)
{
    for (const OptionBinding &b : OptionBindings()) {
        // A control absent from the form leaves its option's stored value untouched.
        if (!form.Has(b.page, b.control))
            continue;
        const QVariant value = form.Value(b.page, b.control);
        if (b.system) {
            if (b.kind == K::Check)
                system[SystemSetting::Flag{b.option}].Set(value.toBool());
            else
                system[SystemSetting::Text{b.option}].Set(value.toString());
            continue;
        }
        switch (b.kind) {
        case K::Check:
        case K::RadioTrue:
            Flag(options, b.option).Set(value.toBool());
            break;
        case K::RadioOne:
            // Stores only 1 or 0: a stored 3, shown with the partner checked, becomes 0 after OK.
            Number(options, b.option).Set(value.toBool() ? 1 : 0);
            break;
        case K::Number:
        case K::Slider:
        case K::ColorRef:
            Number(options, b.option).Set(value.toInt());
            break;
        case K::ComboData:
            // No selection keeps the value in force.
            if (value.toInt() >= 0)
                Number(options, b.option).Set(value.toInt());
            break;
        case K::Opacity:
            // The combo index turns back into a percentage, so a stored 25 shown as 20% is saved
            // as 20.
            Number(options, b.option).Set(OpacityChoice::ValueAt(value.toInt()));
            break;
        case K::Text:
        case K::PageText:
            Text(options, b.option).Set(value.toString());
            break;
        case K::Sound:
            // An unchecked box stores an empty path, which Fill later shows as an unchecked box.
            Text(options, b.option).Set(value.toBool() ? form.Text(b.page, b.partner) : QString());
            break;
        }
    }
}

// Entries without a binding are skipped. The kToDefault sound controls (answering page 1066 and
// 1067) reset only their path edits, because FillBinding leaves the box alone when fromDefault is
// set. kToStored runs second, so its paths show the values in force.
void OptionExchange::RestoreDefaults(const CUserOptions &options, const CSystemSettings &system, OptionForm &form)
{
    for (const auto &[page, control] : kToDefault) {
        if (const OptionBinding *binding = FindOptionBinding(page, control))
            FillBinding(*binding, options, system, true, form);
    }
    for (const auto &[page, control] : kToStored) {
        if (const OptionBinding *binding = FindOptionBinding(page, control))
            FillBinding(*binding, options, system, false, form);
    }
}
