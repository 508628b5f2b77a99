/*
 * Returns the cached sid for a repeated uid. Otherwise it queries and stores the pair only after
 * the query returned, and kNone marks an empty cache.
 */
#include "app/maindialog/SmartLearningSectionCache.h"

#include "db/zdb3/SmartLearningSection.h"

int SmartLearningSectionCache::Get(const sqliteplus::StatementPtr &handle, int uid)
{
    if (uid_ != kNone && uid == uid_)
        return sid_;
    const int sid = zdb3::GetOrCreateSmartLearningSection(handle, uid);
    uid_ = uid;
    sid_ = sid;
    return sid;
}
