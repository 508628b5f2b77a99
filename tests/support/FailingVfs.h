#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

// Stands in for a disk that refuses writes, for every database file opened while it lives:
// it becomes SQLite's default file system, passing everything to the real one except the
// writes, which fail as a full disk or an input/output error would while Fail is set.
// Files opened before it keep the real file system.
class FailingVfs
{
public:
    enum class Fault
    {
        None,
        Full,
        IoError,
    };

    FailingVfs()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "zel-failing";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FailingVfs::Open;
        vfs_.pAppData = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingVfs()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FailingVfs(const FailingVfs &) = delete;
    FailingVfs &operator=(const FailingVfs &) = delete;

    void Fail(Fault fault) { fault_ = fault; }
    // Writes refused since the fault was set.
    int Refused() const { return refused_; }

private:
    struct File
    {
        sqlite3_file base;
        FailingVfs *owner;
        sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };

    static int Open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *self = static_cast<FailingVfs *>(vfs->pAppData);
        auto *wrapped = reinterpret_cast<File *>(file);
        std::memset(wrapped, 0, sizeof(File));
        const int rc = self->real_->xOpen(self->real_, name, wrapped->real(), flags, outFlags);
        if (rc != SQLITE_OK || !wrapped->real()->pMethods)
            return rc;
        self->Methods(wrapped->real()->pMethods);
        wrapped->base.pMethods = &self->methods_;
        wrapped->owner = self;
        return rc;
    }

    // Every file the real system opens has the same methods; they are copied at the first.
    void Methods(const sqlite3_io_methods *real)
    {
        if (realMethods_)
            return;
        realMethods_ = real;
        methods_ = *real;
        methods_.xClose = [](sqlite3_file *f) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xClose(file->real());
        };
        methods_.xRead = [](sqlite3_file *f, void *out, int n, sqlite3_int64 at) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xRead(file->real(), out, n, at);
        };
        methods_.xWrite = [](sqlite3_file *f, const void *in, int n, sqlite3_int64 at) {
            File *file = reinterpret_cast<File *>(f);
            switch (file->owner->fault_.load()) {
            case Fault::Full:
                ++file->owner->refused_;
                return SQLITE_FULL;
            case Fault::IoError:
                ++file->owner->refused_;
                return SQLITE_IOERR_WRITE;
            case Fault::None:
                break;
            }
            return file->real()->pMethods->xWrite(file->real(), in, n, at);
        };
        methods_.xTruncate = [](sqlite3_file *f, sqlite3_int64 size) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xTruncate(file->real(), size);
        };
        methods_.xSync = [](sqlite3_file *f, int flags) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xSync(file->real(), flags);
        };
        methods_.xFileSize = [](sqlite3_file *f, sqlite3_int64 *size) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xFileSize(file->real(), size);
        };
        methods_.xLock = [](sqlite3_file *f, int level) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xLock(file->real(), level);
        };
        methods_.xUnlock = [](sqlite3_file *f, int level) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xUnlock(file->real(), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file *f, int *out) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xCheckReservedLock(file->real(), out);
        };
        methods_.xFileControl = [](sqlite3_file *f, int op, void *arg) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xFileControl(file->real(), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file *f) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xSectorSize(file->real());
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file *f) {
            File *file = reinterpret_cast<File *>(f);
            return file->real()->pMethods->xDeviceCharacteristics(file->real());
        };
        // Shared memory and memory mapping are not passed on: the file system then does
        // without them, and every write goes through xWrite.
        methods_.iVersion = 1;
    }

    sqlite3_vfs *real_ = nullptr;
    sqlite3_vfs vfs_ {};
    const sqlite3_io_methods *realMethods_ = nullptr;
    sqlite3_io_methods methods_ {};
    std::atomic<Fault> fault_ {Fault::None};
    std::atomic<int> refused_ {0};
};
