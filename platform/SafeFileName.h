#pragma once

#include <QString>

// Replaces, in place, each character that a Windows file name cannot hold by its
// full-width form: "\" "/" ":" "*" "?" the double quote "<" ">" "|" become
// "￥" "／" "：" "＊" "？" "”" "＜" "＞" "｜". File names the programs make from names of
// sets stay one name in one folder, and stay valid on the Windows machines sets go to.
void ReplaceInvalidFileNameChars(QString &text);
