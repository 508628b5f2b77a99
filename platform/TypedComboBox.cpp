#include "platform/TypedComboBox.h"

#include <QComboBox>

void MakeTypedComboBox(QComboBox *box)
{
    box->setEditable(true);
    // Made with the line edit: taken away after it.
    box->setCompleter(nullptr);
}
