// Replays every input of the fuzz corpora (seeds and saved findings) through the fuzz
// targets' checks, so what the fuzzer once found stays fixed in every build.
#include "tests/fuzz/FuzzedProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One corpus file paired with the name of the target whose check it must pass; the test body picks
// the fuzz function from the name.
struct CorpusInput
{
    std::string target;
    juce::File file;
};

// Lets gtest show a case as "target/filename" in its messages instead of dumping the struct's
// bytes.
void PrintTo (const CorpusInput& input, std::ostream* os)
{
    *os << input.target << "/" << input.file.getFileName();
}

std::vector<CorpusInput> corpusInputs()
{
    std::vector<CorpusInput> inputs;
    const juce::File corpora (CORVANE_SOURCE_DIR "/tests/fuzz/corpus");
    for (const auto* target : { "state_chunk", "parameter_text", "audio_input", "standalone_settings" })
        for (const auto& file : corpora.getChildFile (target).findChildFiles (juce::File::findFiles, false))
            inputs.push_back ({ target, file });
    // Sorting by full path keeps the cases, and so the test names, in the same order whatever
    // order the file system lists them in.
    std::sort (inputs.begin(), inputs.end(), [] (const auto& a, const auto& b) { return a.file < b.file; });
    return inputs;
}

std::string inputName (const ::testing::TestParamInfo<CorpusInput>& info)
{
    // gtest names allow only letters, digits and underscores, so everything else becomes '_':
    // "audio_input" with "crash-ab.bin" gives "audio_input_crash_ab".
    auto name = info.param.target + "_" + info.param.file.getFileNameWithoutExtension().toStdString();
    for (auto& c : name)
        if (! std::isalnum (static_cast<unsigned char> (c)))
            c = '_';
    return name;
}

class CorpusReplay : public ::testing::TestWithParam<CorpusInput>
{
protected:
    // Runs once after the last case, so the processor and its threads end before static
    // destruction.
    static void TearDownTestSuite() { FuzzedProcessor::release(); }
};

TEST_P (CorpusReplay, PassesTheFuzzChecks)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (GetParam().file.loadFileAsData (bytes));
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());

    try
    {
        // Any other target name falls through to fuzzParameterText, the same dispatch as
        // libFuzzer's entry.
        if (GetParam().target == "state_chunk")
            fuzzStateChunk (data, bytes.getSize());
        else if (GetParam().target == "audio_input")
            fuzzAudioInput (data, bytes.getSize());
        else if (GetParam().target == "standalone_settings")
            fuzzStandaloneSettings (data, bytes.getSize());
        else
            fuzzParameterText (data, bytes.getSize());
    }
    catch (const FuzzCheckFailed& failure)
    {
        // Only check failures are turned into test failures; any other exception reaches gtest as
        // it is.
        FAIL() << failure.what();
    }
}

INSTANTIATE_TEST_SUITE_P (FuzzCorpus, CorpusReplay, ::testing::ValuesIn (corpusInputs()), inputName);
} // namespace
