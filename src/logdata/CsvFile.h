#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace logdata {

// What a file's status tells of its content: its size and the times (nanoseconds since the epoch)
// of its last modification and of its last status change.
struct stFILESTAMP {
    std::int64_t nSize = 0;
    std::int64_t nMtimeNs = 0;
    std::int64_t nCtimeNs = 0;
    bool operator==(const stFILESTAMP&) const = default;
};

// Reads a comma-separated text file line by line and splits each line into fields.
// The file is read in blocks of the buffer size (a log file fits into one, so it is read in one
// go); the buffer grows only for a line longer than itself. Fields are views into the reader's own
// buffers, valid until the next ReadRow or Close (a caller copies what it keeps). No allocation
// per field.
class CCsvFile {
public:
    static constexpr std::size_t NO_LIMIT = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t DEFAULT_BUFFER = 1 << 20;
    // A longer line is damaged: it is skipped without being held in memory whole.
    static constexpr std::size_t MAX_LINE = 1 << 20;
    // Close keeps a buffer up to this size for the next Open.
    static constexpr std::size_t KEEP_BUFFER = 64 << 10;

    explicit CCsvFile(std::size_t nBufferSize = DEFAULT_BUFFER);
    ~CCsvFile();
    CCsvFile(const CCsvFile&) = delete;
    CCsvFile& operator=(const CCsvFile&) = delete;

    // Reads the file; false when it cannot be opened (ErrorText() then says why). A file larger
    // than nMaxFileBytes is refused unread, as damaged.
    bool Open(const std::string& strPath, std::uint64_t nMaxFileBytes = std::numeric_limits<std::uint64_t>::max());
    // Takes text that is already in memory, as if it were the file's content.
    void OpenText(std::string strText);
    void Close();

    // Reads the next non-empty line and splits it. Quote mode 1 treats double quotes as field
    // brackets (not stored); quote mode 0 keeps them as ordinary characters. Line ends are LF or
    // CR LF. False at the end of the file, with no fields.
    // nMaxFields bounds the fields kept: the rest of the line is still split (and counted by
    // GetTotalCount) but not stored, so a line of a million commas costs no memory.
    // A line longer than MAX_LINE is read past without keeping it: ReadRow returns true with no
    // fields and Overlong() set.
    bool ReadRow(int nQuoteMode, std::size_t nMaxFields = NO_LIMIT);
    // Reads the next non-empty line as ReadRow(0, nFields) does, but splits only its first nFields
    // fields in one pass over their bytes and passes over the rest of the line by a search for its
    // end (GetTotalCount() is then GetCount(), DroppedValues() false). For readers that need a few
    // leading columns of long lines.
    bool ReadRowHead(std::size_t nFields);
    // Reads the next non-empty line whole, for a reader that splits it itself: the line without its
    // line end, valid until the next read. An overlong line comes back empty with Overlong() set.
    // GetCount() is then 0.
    bool ReadLine(std::string_view& line);
    // When the file has been read to its end: the bytes not read yet (valid until Close or the next
    // Open), which then count as read. REST_PAD line ends ('\n') follow them in memory, for readers
    // that look at whole words. False, with nothing taken, while more is to come from the file.
    // Views of lines read before may no longer be valid.
    bool TakeRest(std::string_view& rest);
    static constexpr std::size_t REST_PAD = 32;
    bool Overlong() const { return m_bOverlong; }
    // The line number (1 the first line of the file) of the row read last.
    std::size_t LineNumber() const { return m_nLine; }

    // The status of the file opened last, as it was when it was opened (zero for text).
    const stFILESTAMP& Stamp() const { return m_stamp; }
    // Why the file could not be opened, or why reading it stopped early; empty when neither.
    const std::string& ErrorText() const { return m_strError; }
    // True when reading stopped at an input/output error before the end of the file.
    bool ReadFailed() const { return m_bReadFailed; }
    // Bytes the reader holds for its lines (for tests of its memory use).
    std::size_t BufferSize() const { return m_strData.capacity(); }

    // Fields of the line read last (those kept).
    std::size_t GetCount() const { return m_arrField.size(); }
    std::string_view GetField(std::size_t nIndex) const {
        return nIndex < m_arrField.size() ? m_arrField[nIndex] : std::string_view();
    }
    const std::vector<std::string_view>& Fields() const { return m_arrField; }
    // Fields of the line read last, including those beyond nMaxFields.
    std::size_t GetTotalCount() const { return m_nTotalFields; }
    // True when a field beyond nMaxFields held something other than nothing or "-".
    bool DroppedValues() const { return m_bDroppedValue; }

private:
    bool NextLine(std::string_view& line, bool& bOverlong);
    bool NextRowLine(std::string_view& line);
    void SplitHead(std::string_view line, std::size_t nFields);
    bool Fill();

    int m_fd = -1;  // the open file, -1 once it is read to its end
    std::size_t m_nBufferSize;
    std::string m_strData;                     // the buffer
    std::size_t m_nPos = 0;                    // start of the next line
    std::size_t m_nEnd = 0;                    // end of the bytes read into the buffer
    std::string m_strRow;                      // quote mode 1: the fields without their quotes
    std::vector<std::string_view> m_arrField;  // the fields of the line read last
    std::size_t m_nTotalFields = 0;
    bool m_bDroppedValue = false;
    bool m_bOverlong = false;
    std::size_t m_nLine = 0;
    std::string m_strError;
    bool m_bReadFailed = false;
    stFILESTAMP m_stamp;
};

}  // namespace logdata
