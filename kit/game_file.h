// The one opener of the files the game reads from a game folder: only a plain file whose real place lies in
// the game is opened, so that a link out of the game is refused before anything is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Why a file of the game was not opened.
enum class eGameFileFault {
    kNone,
    kMissing,     // nothing there, or a link that leads nowhere
    kFolder,
    kNotPlain,    // a FIFO, a device or a socket: opening one may wait for ever
    kOutside,     // its real place lies outside the game folder
    kUnreadable,  // there, yet it cannot be opened
};

// What "in the game" means. The game folder is the working directory (the program changes to its own folder at
// start, the tools run in one) for a relative path and for an absolute one that lies in it as named; another
// absolute path (a tool's argument, a test's file) belongs to the nearest folder above it, as named, that holds
// a data folder, and outside every game folder to the folder that names the file. A file lies in the game when
// its real place (every link followed) lies in the game folder's real place, or in a part of another copy of
// the game that the game is set up with: a folder linked in as the data folder, as a folder of data under the
// same name (graphics, music, scenarios), or as a scenario under any name, its real place being that folder
// of a copy (a folder that holds a data folder). Such a link to a plain file (a string base, a layout table, a
// movie), to a folder of no copy (/etc, /dev) or to what holds the game (the root, a folder above it) is no
// part of it, and a link deeper down (a scenario's table, an event file) that leads out is refused.
//
// The file is first opened as a place only (which reads nothing and never waits, a FIFO neither), its real
// place is the one the descriptor names, and the file read is that very descriptor's: what is read is what was
// checked, whatever a link is changed to in between. A file whose bytes wait handed on (HandOn) is checked as
// every other, and opened for reading only if something asks for more than those bytes.
class cGameFile {
public:
    cGameFile() = default;
    ~cGameFile() { Close(); }
    cGameFile(const cGameFile&) = delete;
    cGameFile& operator=(const cGameFile&) = delete;

    // Opens the file at the path as the file system names it (already through the resolver) for reading, and
    // for writing too when asked (a file the game keeps up to date in place, the play-by-e-mail registry). A
    // file refused for leading outside the game is logged ("ERROR: <path> leads outside the game folder (to
    // <real place>)"); the other faults are left to the caller, which names its file as it names a missing one.
    bool Open(const std::string& path, bool forWriting = false);
    // The file's whole contents; false when it cannot be read (or is larger than `limit` bytes).
    bool ReadAll(std::string& out, uint64_t limit = UINT64_MAX);
    // Hands the file's whole bytes, read and checked by this reader, to the next reader that opens this same file
    // (the same place, size and times of change) on this thread while a cReadOnceScope lives there: its ReadAll
    // takes them instead of reading the file again, so that what it reads is what was checked. With them may go
    // their MD5 digest, computed of these very bytes. Without a scope they are dropped.
    void HandOn(std::string&& bytes, std::string digest = {}) const;
    // The digest handed on with the bytes the last ReadAll took; empty when none came with them.
    const std::string& HandedOnDigest() const { return handedOnDigest_; }
    // Adds the bytes at the end of a file opened for writing, through its descriptor, and takes the file as it
    // stands then as the state checked (what HandOn hands on next). False, errno telling why, when they are
    // not all written.
    bool Append(const std::string& bytes);
    // The open file as a stream ("rb", or "r+b" when opened for writing), which the caller closes; the object
    // holds nothing more.
    std::FILE* TakeStream();
    void Close();

    // The descriptor of the open file, to ask about it (fstat); while its bytes wait handed on and nothing has
    // read it, the place's own.
    int Descriptor() const { return fd_ >= 0 ? fd_ : place_; }
    eGameFileFault Fault() const { return fault_; }
    // Where the file really lies; set when it was opened or refused as outside.
    const std::string& RealPlace() const { return realPlace_; }
    // The fault in words for a line that names the file before it: "is missing", "leads outside the game
    // folder (to /etc/passwd)".
    std::wstring FaultText() const;

    // What tells one state of a file from another: its place, its size and the times its bytes and the file
    // last changed.
    struct sIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t changedNs = 0;
        int64_t statusChangedNs = 0;
        friend bool operator==(const sIdentity&, const sIdentity&) = default;
    };

private:
    // Opens the checked place for reading (and writing when asked) through its descriptor, which it closes.
    bool OpenChecked();

    int fd_ = -1;
    // The checked place, kept instead of opening it for reading while bytes handed on for it wait: they are all
    // a reader usually takes.
    int place_ = -1;
    sIdentity identity_;  // as the place was checked
    std::string handedOnDigest_;
    bool forWriting_ = false;
    eGameFileFault fault_ = eGameFileFault::kNone;
    std::string realPlace_;
};

// While one lives on a thread, the bytes handed on there (cGameFile::HandOn) wait for their file's next reader;
// the last one to end drops what no reader took. A save read back reads each file of its set once so.
class cReadOnceScope {
public:
    cReadOnceScope();
    ~cReadOnceScope();
    // One lives on this thread: bytes handed on are kept.
    static bool Active();
    cReadOnceScope(const cReadOnceScope&) = delete;
    cReadOnceScope& operator=(const cReadOnceScope&) = delete;
};

// The whole file through cGameFile; false when it is refused or cannot be read.
bool ReadGameFileBytes(const std::string& path, std::string& out);
// Why the file would not be opened, without reading it (for the message after a failed read); kNone when it
// would.
eGameFileFault ExamineGameFile(const std::string& path, std::string* realPlace = nullptr);
// The same of a folder, before it is listed: kNone for a folder in the game, kOutside for one that leads
// outside it (even to the root or a device folder), kNotPlain for a place that is no folder, kMissing.
eGameFileFault ExamineGameFolder(const std::string& path, std::string* realPlace = nullptr);
