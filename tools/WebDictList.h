#pragma once

#include "tools/WebDictEntry.h"

#include <QString>

#include <vector>

// The learner's web dictionaries, at most 20, kept in the section "WebDic" of an ini
// file. An entry's position in the list names it everywhere (menus, addresses), disabled
// entries included. Slot i of the file holds the keys "%2d_dictype", "%2d_enable",
// "%2d_title", "%2d_head" and "%2d_foot"; a slot without a known dictype ends the list.
class WebDictList
{
public:
    static constexpr int kMaxEntries = 20;

    // Replaces the list with the one in the file; a missing file or section gives an
    // empty list. Always true.
    bool LoadWebDictList(const QString &iniPath);
    // Writes the entries into their slots and an empty dictype into every slot after
    // them, so that a later load stops there. False when the file could not be written;
    // the file is then as it was.
    bool SaveWebDictList(const QString &iniPath) const;

    // The page address for a word: head, word, foot. The word is percent-encoded (as
    // UTF-8), so whatever it holds stays the looked-up word and cannot add parameters or
    // steer the address elsewhere. Empty for an index outside the list; whether the
    // entry is enabled does not matter.
    QString BuildWebDictUrl(const QString &word, int index) const;

    int Count() const { return int(entries_.size()); }
    const WebDictEntry &At(int index) const { return entries_.at(size_t(index)); }
    const std::vector<WebDictEntry> &Entries() const { return entries_; }

    void Clear() { entries_.clear(); }
    // False, and nothing added, when the list is full.
    bool Append(const WebDictEntry &entry);

private:
    std::vector<WebDictEntry> entries_;
};
