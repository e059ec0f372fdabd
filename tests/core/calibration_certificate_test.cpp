// The calibration certificate's HTML: every figure of the record in it,
// and whatever a technician types kept from the markup.
#include "core/calibration_certificate.h"
#include "core/html_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CalibrationRecord TwoPointPh() {
    CalibrationRecord record;
    record.time = "2026-12-21T10:31:05+01:00";
    record.identity = "VQ8";
    record.serialNumber = 100001;
    record.firmware = 0x0103;
    record.probeType = 0;
    record.points[0] = {true, 7.0f, 12.345f, true, 0.12, 0.05, true, ""};
    record.points[1] = {true, 4.01f, 185.5f, true, 0.4, 0.07, false, "Fits pH 10.01, not 4.01: check the buffer"};
    record.foundKnown = true;
    record.foundOffset = 1.5f;
    record.foundSlope = -59.16f;
    record.foundDate = 0x20240315;
    record.offsetLeft = record.slopeLeft = record.dateLeft = true;
    record.leftOffset = 12.3f;
    record.leftSlope = -57.9f;
    record.leftDate = 0x20261221;
    record.graded = true;
    record.slopePercent = 97.9;
    record.quality = "good";
    return record;
}

bool Has(const std::string& html, const std::string& part) {
    return html.find(part) != std::string::npos;
}

std::size_t Count(const std::string& html, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++count;
    return count;
}

TEST(CalibrationCertificate, HoldsEveryFigureOfTheRecordOnAnA4Page) {
    const std::string html = CertificateHtml(TwoPointPh(), {"Ann Tech", {"LOT-7-2291", ""}, "0.1.0", "abc123"});
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
    EXPECT_TRUE(Has(html, "@page { size: A4;"));
    for (const char* part :
         {"<td>VQ8</td>", "<td>100001</td>", "<td>1.03</td>", "<td>pH</td>", "2026-12-21T10:31:05+01:00", "Ann Tech",
          "LOT-7-2291", "7.00", "4.01", "12.345 mV", "185.500 mV", "Drift 0.12 mV/min, noise 0.05 mV, stable",
          "unstable", "Fits pH 10.01, not 4.01: check the buffer", "Slope -57.90 mV/pH (97.9 %), offset 12.3 mV",
          "zero point pH", "<td>good</td>", "1.500", "-59.160", "2024-03-15", "12.300", "-57.900", "2026-12-21",
          "Signature", "VQ8 config 0.1.0, commit abc123"}) {
        EXPECT_TRUE(Has(html, part)) << part;
    }
    EXPECT_FALSE(Has(html, "outside the expected range!"));
    for (const char* element : {"table", "tr", "td", "th", "h2", "p", "div"}) {
        EXPECT_EQ(Count(html, std::string("<") + element + ">") + Count(html, std::string("<") + element + " "),
                  Count(html, std::string("</") + element + ">"))
            << element;
    }
}

TEST(CalibrationCertificate, TellsTheRangeWarningAndWhatWasNotWritten) {
    CalibrationRecord record = TwoPointPh();
    record.outOfRange = true;
    record.slopeLeft = false;
    record.foundKnown = false;
    const std::string html = CertificateHtml(record, {"", {"", ""}, "0.1.0", "abc123"});
    EXPECT_TRUE(Has(html, "Probe parameters are outside the expected range!"));
    EXPECT_EQ(Count(html, "not known"), 3u + 1u);
}

// A demonstration's certificate says so across its page; a real one's never.
TEST(CalibrationCertificate, OfADemonstrationSaysItIsNoCalibrationOfARealDevice) {
    const std::string mark = "DEMONSTRATION</span> <span class=\"why\">\u2013 not a calibration of a real device";
    EXPECT_FALSE(Has(CertificateHtml(TwoPointPh(), {"", {"", ""}, "0.1.0", "abc123"}), "DEMONSTRATION"));
    CalibrationRecord record = TwoPointPh();
    record.demonstration = true;
    const std::string html = CertificateHtml(record, {"", {"", ""}, "0.1.0", "abc123"});
    EXPECT_EQ(Count(html, mark), 1u);
    EXPECT_TRUE(Has(html, "<div class=\"demonstration\">"));
    EXPECT_TRUE(Has(html, ".demonstration { position: fixed;"));
}

TEST(CalibrationCertificate, TypedTextsCannotMakeMarkup) {
    const std::string html =
        CertificateHtml(TwoPointPh(), {"<script>alert('x')</script> & Müller", {"\"><img src=x>", ""}, "0.1.0", "c"});
    EXPECT_FALSE(Has(html, "<script"));
    EXPECT_FALSE(Has(html, "<img"));
    EXPECT_TRUE(Has(html, "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; Müller"));
}

TEST(HtmlText, EscapesMarkupKeepsUtf8AndReplacesWhatIsNone) {
    const struct {
        std::string text;
        std::string html;
    } rows[] = {
        {"a < b & c > d", "a &lt; b &amp; c &gt; d"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"Müller Ω 水 🙂", "Müller Ω 水 🙂"},
        {"line\nnext\ttab\r\x01\x7F", "line\nnext\ttab"},
        {"\xFF", "\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"cut \xE6\xB0", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& row : rows) EXPECT_EQ(HtmlText(row.text), row.html) << row.text;
}

}  // namespace
