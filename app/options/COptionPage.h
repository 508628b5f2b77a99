#pragma once

#include "platform/ControlIds.h"

#include <QWidget>

class OptionForm;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
struct OptionDialogServices;

// One page of the options dialog: its controls are registered under their ids, and the
// bindings of the page copy them to and from the dialog's form; the enabling rules and
// exclusive pairs of the page are applied after every click and every fill.
class COptionPage : public QWidget
{
    Q_OBJECT

public:
    COptionPage(int pageId, OptionDialogServices &services, QWidget *parent);

    int PageId() const { return pageId_; }
    QWidget *Control(int id) const;

    void ReadInto(OptionForm &form) const;
    void WriteFrom(const OptionForm &form);
    void ApplyRules();

    // After the options dialog has opened and filled every page.
    virtual void OnOpened() {}
    // Before the dialog stores the form on OK; false stops OK with the page's own message.
    virtual bool BeforeStore() { return true; }

protected:
    // What a page does beyond its bindings when it is filled.
    virtual void AfterFill() {}
    // Whether the program's voice can speak (the voice page's rules need it).
    virtual bool SpeechReady() const { return true; }
    // A click on one of the page's check boxes or radio buttons, after the pairs and rules.
    virtual void OnClicked(int) {}

    template <class T>
    T *Register(T *control, int id);
    QCheckBox *AddCheck(int id, const QString &text);
    QRadioButton *AddRadio(int id, const QString &text);
    QSpinBox *AddSpin(int id, int min, int max);
    QSlider *AddSlider(int id, int min, int max);
    QLabel *AddLabel(int id, const QString &text);

    OptionDialogServices &services_;
    // Set while the controls are being filled, so handlers that act at once stay still.
    bool filling_ = false;

private:
    void ButtonClicked(int id);

    int pageId_;
};

template <class T>
T *COptionPage::Register(T *control, int id)
{
    ControlIds::Assign(control, id);
    return control;
}
