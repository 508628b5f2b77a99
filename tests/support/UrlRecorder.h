#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Stands in for the desktop's browser and file opener: while it lives, every URL the
// program hands to the desktop for one of its schemes is recorded instead of opened.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    explicit UrlRecorder(QStringList schemes);
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void Open(const QUrl &url);

private:
    QStringList schemes_;
};
