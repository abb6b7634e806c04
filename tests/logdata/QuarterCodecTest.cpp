// The compact form the summary cache keeps a day's quarter hours in: every day read back as it was,
// and damaged bytes refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "logdata/FolderSummary.h"

using namespace logdata;

namespace {

struct stCASE {
    const char* pszName;
    std::function<void(stDAYQUARTERS&)> fill;
    std::size_t nMaxBytes;  // what the form may cost at most
};

stDAYQUARTERS Made(const stCASE& c) {
    stDAYQUARTERS q;
    q.nDate = 20240502;
    c.fill(q);
    return q;
}

class QuarterCodecTable : public testing::TestWithParam<stCASE> {};

TEST_P(QuarterCodecTable, ReadsBackWhatItWrote) {
    const stDAYQUARTERS q = Made(GetParam());
    const std::string bytes = EncodeQuarters(q);
    EXPECT_LE(bytes.size(), GetParam().nMaxBytes);
    stDAYQUARTERS back;
    back.nDate = 20240101;
    back.nHundredths.fill(-7);  // all of it is written
    ASSERT_TRUE(DecodeQuarters(bytes, back));
    EXPECT_EQ(back.nDate, 20240101);
    EXPECT_EQ(back.bHas, q.bHas);
    EXPECT_EQ(back.nHundredths, q.nHundredths);
}

TEST_P(QuarterCodecTable, RefusesEveryCutAndTrailingBytes) {
    const std::string bytes = EncodeQuarters(Made(GetParam()));
    stDAYQUARTERS back;
    back.nHundredths.fill(5);
    for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(DecodeQuarters(bytes.substr(0, n), back)) << n;
    EXPECT_FALSE(DecodeQuarters(bytes + '\0', back));
    // A refused text leaves the day as it was.
    EXPECT_EQ(back.nHundredths[0], 5);
    EXPECT_EQ(back.bHas[0], 0);
}

void Every(stDAYQUARTERS& q, std::int64_t nFirst, std::int64_t nStep) {
    for (std::size_t k = 0; k < 96; ++k) {
        q.nHundredths[k] = nFirst + nStep * static_cast<std::int64_t>(k);
        q.bHas[k] = 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, QuarterCodecTable,
    testing::Values(stCASE{"noReading", [](stDAYQUARTERS&) {}, 1},
                    // a steady load: one byte a quarter after the first
                    stCASE{"everyQuarterSteady", [](stDAYQUARTERS& q) { Every(q, 1234, 0); }, 1 + 2 + 95},
                    stCASE{"everyQuarterFalling", [](stDAYQUARTERS& q) { Every(q, 8000, -80); }, 1 + 2 + 2 * 95},
                    stCASE{"zeros", [](stDAYQUARTERS& q) { Every(q, 0, 0); }, 1 + 96},
                    // an LX30-A: the first quarter of every hour
                    stCASE{"hourly",
                           [](stDAYQUARTERS& q) {
                               for (std::size_t h = 0; h < 24; ++h) {
                                   q.nHundredths[4 * h] = 125 + static_cast<std::int64_t>(h % 3);
                                   q.bHas[4 * h] = 1;
                               }
                           },
                           1 + 2 + 23},
                    // an hour missing from hourly readings, quarters missing from quarter hours
                    stCASE{"hourMissing",
                           [](stDAYQUARTERS& q) {
                               for (std::size_t h = 0; h < 24; ++h)
                                   if (h != 7) {
                                       q.nHundredths[4 * h] = 300;
                                       q.bHas[4 * h] = 1;
                                   }
                           },
                           1 + 12 + 2 + 22},
                    stCASE{"quartersMissing",
                           [](stDAYQUARTERS& q) {
                               Every(q, 21, 0);
                               q.bHas[95] = q.bHas[40] = q.bHas[41] = q.bHas[0] = 0;
                               q.nHundredths[95] = q.nHundredths[40] = q.nHundredths[41] = q.nHundredths[0] = 0;
                           },
                           1 + 12 + 92},
                    // the most a reading's step can be, summed over 16 circuits of a site, and the
                    // extremes the numbers can hold
                    stCASE{"largest",
                           [](stDAYQUARTERS& q) {
                               Every(q, 16 * 999999999LL, 0);
                               q.nHundredths[1] = 0;
                           },
                           1 + 5 + 5 + 5 + 94},
                    stCASE{"extremes",
                           [](stDAYQUARTERS& q) {
                               Every(q, 0, 0);
                               q.nHundredths[3] = std::numeric_limits<std::int64_t>::max();
                               q.nHundredths[4] = std::numeric_limits<std::int64_t>::min();
                               q.nHundredths[5] = -1;
                           },
                           1 + 4 * 10 + 92}),
    [](const testing::TestParamInfo<stCASE>& info) { return info.param.pszName; });

TEST(QuarterCodecTest, RefusesUnknownFormsAndOverlongNumbers) {
    stDAYQUARTERS q;
    EXPECT_FALSE(DecodeQuarters("", q));
    EXPECT_FALSE(DecodeQuarters(std::string(1, '\x04'), q));
    EXPECT_FALSE(DecodeQuarters(std::string(1, '\xff'), q));
    // Every quarter, the first a varint of eleven bytes (no 64-bit number needs more than ten).
    std::string bytes(1, '\x01');
    bytes += std::string(10, '\x80') + '\x01';
    bytes += std::string(95, '\0');
    EXPECT_FALSE(DecodeQuarters(bytes, q));
    // A tenth byte with more than the top bit.
    bytes = std::string(1, '\x01') + std::string(9, '\xff') + '\x02' + std::string(95, '\0');
    EXPECT_FALSE(DecodeQuarters(bytes, q));
    bytes = std::string(1, '\x01') + std::string(9, '\xff') + '\x01' + std::string(95, '\0');
    EXPECT_TRUE(DecodeQuarters(bytes, q));
}

}  // namespace
