#pragma once

#include <QString>

// A settings medium that maps (section, key) to an integer or a text. A store never says
// whether a value was present except through the default it hands back: callers pass a
// marker as the default and recognise it on return. Sections may contain a backslash
// ("settings\1").
class CProfileStore
{
public:
    virtual ~CProfileStore() = default;

    // The stored integer, or defaultValue when absent.
    virtual int ReadInt(const QString &section, const QString &key, int defaultValue) const = 0;
    // True when the value was stored.
    virtual bool WriteInt(const QString &section, const QString &key, int value) = 0;
    // The stored text, or defaultValue when absent.
    virtual QString GetString(const QString &section, const QString &key, const QString &defaultValue) const = 0;
    // out receives the stored text or defaultValue; true when the value was read.
    virtual bool ReadString(const QString &section, const QString &key, const QString &defaultValue,
                            QString &out) const = 0;
    // True when the value was stored.
    virtual bool WriteString(const QString &section, const QString &key, const QString &value) = 0;

    // Groups the reads and writes of a whole load or save: a file store reads its file once
    // and writes it once, when the outermost batch ends. Commit tells whether that write
    // succeeded; a batch left without Commit writes all the same.
    class Batch
    {
    public:
        explicit Batch(CProfileStore &store) : store_(&store) { store_->BeginBatch(); }
        ~Batch() { Commit(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

        bool Commit()
        {
            if (!store_)
                return committed_;
            committed_ = store_->EndBatch();
            store_ = nullptr;
            return committed_;
        }

    private:
        CProfileStore *store_;
        bool committed_ = true;
    };

protected:
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
};
