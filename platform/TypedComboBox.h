#pragma once

class QComboBox;

// Makes the box editable and keeps its text as typed: Qt's editable combo box would complete
// a typed beginning to the first entry of its list that starts with it ("2" became "20", a new
// learner "ta" the existing "taro"). Its list still offers its entries.
void MakeTypedComboBox(QComboBox *box);
