/*
 * Builds the dictionary entry's address for the word and opens it in the browser, but only when an
 * address came back.
 */
#include "app/maindialog/OpenWebDict.h"

#include "platform/ShellOpen.h"
#include "tools/WebDictList.h"

bool OpenWebDict(const WebDictList &dicts, const QString &word, int index)
{
    const QString url = dicts.BuildWebDictUrl(word, index);
    return !url.isEmpty() && ShellOpen(url);
}
