#include "logdata/CsvFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace logdata {
namespace {

bool IsValueField(std::string_view field) {
    return !field.empty() && field != "-";
}

}  // namespace

CCsvFile::CCsvFile(std::size_t nBufferSize) : m_nBufferSize(nBufferSize < 1 ? 1 : nBufferSize) {}

CCsvFile::~CCsvFile() {
    Close();
}

bool CCsvFile::Open(const std::string& strPath, std::uint64_t nMaxFileBytes) {
    Close();
    // Opened without blocking, so that a named pipe or a device under a log file's name is refused
    // instead of waiting for a writer. On the regular file that remains the flag changes nothing,
    // so it is left as it is.
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        m_strError = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_strError = S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > nMaxFileBytes) {
        m_strError = "larger than " + std::to_string(nMaxFileBytes >> 20) + " MB, left out as damaged";
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_stamp.nSize = static_cast<std::int64_t>(st.st_size);
    m_stamp.nMtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    m_stamp.nCtimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    // A file smaller than the buffer is read whole now, by one read, and closed at once.
    std::size_t nSize = static_cast<std::size_t>(st.st_size) + 1;
    nSize = nSize < m_nBufferSize ? nSize : m_nBufferSize;
    // Room for what TakeRest puts after the text, so that it need not move the buffer.
    if (m_strData.capacity() < nSize + REST_PAD) m_strData.reserve(nSize + REST_PAD);
    if (m_strData.size() < nSize) m_strData.resize(nSize);
    Fill();
    return true;
}

void CCsvFile::OpenText(std::string strText) {
    Close();
    m_strData = std::move(strText);
    m_nEnd = m_strData.size();
}

void CCsvFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // A buffer of the size of a log file is kept, bytes and all, for the next file (it is not
    // cleared again); a larger one is let go.
    if (m_strData.size() > KEEP_BUFFER || m_strData.size() > m_nBufferSize) {
        m_strData.clear();
        m_strData.shrink_to_fit();
    }
    m_nPos = m_nEnd = 0;
    m_arrField.clear();
    m_strRow.clear();
    m_nTotalFields = 0;
    m_bDroppedValue = false;
    m_bOverlong = false;
    m_nLine = 0;
    m_strError.clear();
    m_bReadFailed = false;
    m_stamp = stFILESTAMP();
}

// Moves the unread rest to the front and reads more; false at the end of the file.
bool CCsvFile::Fill() {
    if (m_fd < 0) return false;
    if (m_nPos > 0) {
        std::memmove(m_strData.data(), m_strData.data() + m_nPos, m_nEnd - m_nPos);
        m_nEnd -= m_nPos;
        m_nPos = 0;
    }
    if (m_nEnd == m_strData.size()) m_strData.resize(m_strData.size() * 2 + 16);  // a line longer than the buffer
    for (;;) {
        const std::size_t nWant = m_strData.size() - m_nEnd;
        ssize_t n = ::read(m_fd, m_strData.data() + m_nEnd, nWant);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {  // the end, or a read error: what was read is all there is
            if (n < 0) {
                m_strError = std::strerror(errno);
                m_bReadFailed = true;
            }
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        m_nEnd += static_cast<std::size_t>(n);
        // A regular file that gives less than was asked for is at its end: no second read to learn it.
        if (static_cast<std::size_t>(n) < nWant) {
            ::close(m_fd);
            m_fd = -1;
        }
        return true;
    }
}

// The next line without its line end (LF or CR LF); false at the end of the file. A line longer
// than MAX_LINE comes back empty with bOverlong set; its bytes are dropped as they are read.
bool CCsvFile::NextLine(std::string_view& line, bool& bOverlong) {
    bOverlong = false;
    std::size_t nScan = m_nPos;
    for (;;) {
        const char* pBase = m_strData.data();
        const void* pNl = std::memchr(pBase + nScan, '\n', m_nEnd - nScan);
        if (pNl != nullptr) {
            std::size_t nNl = static_cast<std::size_t>(static_cast<const char*>(pNl) - pBase);
            line = std::string_view(pBase + m_nPos, nNl - m_nPos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.size() > MAX_LINE) bOverlong = true;
            if (bOverlong) line = std::string_view();
            m_nPos = nNl + 1;
            ++m_nLine;
            return true;
        }
        if (m_nEnd - m_nPos > MAX_LINE) {
            // Too long for a line: forget what is held and look on for its end.
            bOverlong = true;
            m_nPos = m_nEnd;
        }
        const std::size_t nScanned = m_nEnd - m_nPos;  // no line end in these bytes
        if (!Fill()) {
            if (m_nPos >= m_nEnd && !bOverlong) return false;
            line = bOverlong ? std::string_view() : std::string_view(m_strData.data() + m_nPos, m_nEnd - m_nPos);
            m_nPos = m_nEnd;
            ++m_nLine;
            return true;
        }
        nScan = m_nPos + nScanned;
    }
}

// The next line with at least one character (empty lines never count), or an overlong one, which
// m_bOverlong marks. False at the end of the text.
bool CCsvFile::NextRowLine(std::string_view& line) {
    bool bOverlong = false;
    do {
        if (!NextLine(line, bOverlong)) return false;
    } while (line.empty() && !bOverlong);
    m_bOverlong = bOverlong;
    return true;
}

bool CCsvFile::ReadRow(int nQuoteMode, std::size_t nMaxFields) {
    m_arrField.clear();
    m_nTotalFields = 0;
    m_bDroppedValue = false;
    if (nMaxFields == 0) nMaxFields = 1;

    std::string_view line;
    if (!NextRowLine(line)) return false;
    if (m_bOverlong) return true;

    auto addField = [&](std::string_view field) {
        ++m_nTotalFields;
        if (m_arrField.size() < nMaxFields)
            m_arrField.push_back(field);
        else if (IsValueField(field))
            m_bDroppedValue = true;
    };

    if (nQuoteMode != 1) {
        std::size_t nStart = 0;
        for (;;) {
            std::size_t nComma = line.find(',', nStart);
            if (nComma == std::string_view::npos) {
                addField(line.substr(nStart));
                break;
            }
            addField(line.substr(nStart, nComma - nStart));
            nStart = nComma + 1;
        }
        return true;
    }

    // Quote mode 1: quotes toggle the inside state and are not stored. The output is never longer
    // than the line, so reserving the line's length keeps the views valid.
    m_strRow.clear();
    m_strRow.reserve(line.size());
    bool bInside = false;
    std::size_t nFieldStart = 0;
    for (char c : line) {
        if (c == '"') {
            bInside = !bInside;
        } else if (c == ',' && !bInside) {
            addField(std::string_view(m_strRow).substr(nFieldStart));
            nFieldStart = m_strRow.size();
        } else {
            m_strRow.push_back(c);
        }
    }
    addField(std::string_view(m_strRow).substr(nFieldStart));
    return true;
}

bool CCsvFile::ReadLine(std::string_view& line) {
    m_arrField.clear();
    m_nTotalFields = 0;
    m_bDroppedValue = false;
    m_bOverlong = false;
    return NextRowLine(line);
}

bool CCsvFile::TakeRest(std::string_view& rest) {
    if (m_fd >= 0) return false;
    if (m_strData.size() < m_nEnd + REST_PAD) m_strData.resize(m_nEnd + REST_PAD);
    std::memset(m_strData.data() + m_nEnd, '\n', REST_PAD);
    rest = std::string_view(m_strData.data() + m_nPos, m_nEnd - m_nPos);
    m_nPos = m_nEnd;
    return true;
}

void CCsvFile::SplitHead(std::string_view line, std::size_t nFields) {
    std::size_t nStart = 0;
    while (m_arrField.size() + 1 < nFields) {
        const std::size_t nComma = line.find(',', nStart);
        if (nComma == std::string_view::npos) break;
        m_arrField.push_back(line.substr(nStart, nComma - nStart));
        nStart = nComma + 1;
    }
    const std::size_t nComma = line.find(',', nStart);
    m_arrField.push_back(line.substr(nStart, nComma == std::string_view::npos ? line.npos : nComma - nStart));
    m_nTotalFields = m_arrField.size();
}

bool CCsvFile::ReadRowHead(std::size_t nFields) {
    m_arrField.clear();
    m_nTotalFields = 0;
    m_bDroppedValue = false;
    m_bOverlong = false;
    if (nFields == 0) nFields = 1;
    for (;;) {
        const char* const pBase = m_strData.data();
        const char* const pEnd = pBase + m_nEnd;
        const char* const pLine = pBase + m_nPos;
        // The leading fields are split as their bytes go by; the rest of the line is only searched
        // for its end.
        const char* p = pLine;
        const char* pField = pLine;
        while (p != pEnd && *p != '\n') {
            if (*p == ',') {
                m_arrField.emplace_back(pField, static_cast<std::size_t>(p - pField));
                pField = p + 1;
                if (m_arrField.size() == nFields) break;
            }
            ++p;
        }
        if (p != pEnd && *p != '\n') {
            const void* pNl = std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p));
            p = pNl != nullptr ? static_cast<const char*>(pNl) : pEnd;
        }
        if (p == pEnd && m_fd >= 0) {
            // The line goes on beyond the bytes read so far: the block reader takes it.
            m_arrField.clear();
            std::string_view line;
            if (!NextRowLine(line)) return false;
            if (!m_bOverlong) SplitHead(line, nFields);
            return true;
        }
        if (p == pEnd && pLine == pEnd) return false;  // the end of the text
        // A line end is LF or CR LF; the last line of a file without one ends with the file.
        const char* pLineEnd = p;
        if (p != pEnd && p != pLine && p[-1] == '\r') --pLineEnd;
        m_nPos = p == pEnd ? m_nEnd : static_cast<std::size_t>(p - pBase) + 1;
        ++m_nLine;
        const std::size_t nLength = static_cast<std::size_t>(pLineEnd - pLine);
        if (nLength == 0) continue;  // empty lines never count
        if (nLength > MAX_LINE) {
            m_arrField.clear();
            m_bOverlong = true;
            return true;
        }
        if (m_arrField.size() < nFields) m_arrField.emplace_back(pField, static_cast<std::size_t>(pLineEnd - pField));
        m_nTotalFields = m_arrField.size();
        return true;
    }
}

}  // namespace logdata
