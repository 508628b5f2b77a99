#pragma once

#include <QString>
#include <vector>

class PointInfo;

// The rows the ranking page paints for one ranking: label and value, the points row in
// blue.
struct RankingRow
{
    QString label;
    QString value;
    bool blue = false;
};

// For the total ranking (month false) or the month ranking of the record.
std::vector<RankingRow> RankingRows(const PointInfo &record, bool month);
