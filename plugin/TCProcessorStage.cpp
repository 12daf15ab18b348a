#include "plugin/TCProcessorStage.h"
#include "framework/dsp/VelderTrace.h"
#include "plugin/ParameterIDs.h"

namespace
{
// The treble shelf's provisional corner while preparing; the parameter update that ends
// the preparation redesigns it at the real corner before any audio runs.
constexpr float provisionalTrebleFrequency = 800.0f;

float takeValue (ParameterConnection& connection) noexcept
{
    connection.lastValue = connection.value->load();
    return connection.lastValue;
}

// Exact comparison on purpose: any change counts, and NaN never equals itself.
bool hasChanged (const ParameterConnection& connection) noexcept
{
    return ! (connection.value->load() == connection.lastValue);
}
} // namespace

TCProcessorStage::TCProcessorStage (juce::AudioProcessorValueTreeState& state)
    : ParameterConnectedProcessor (state)
{
}

void TCProcessorStage::connectAllParameters()
{
    auto connect = [this] (ParameterConnection& connection, const char* id) {
        connection.id = id;
        connection.value = valueTreeState.getRawParameterValue (id);
        jassert (connection.value != nullptr);
        connection.lastValue = connection.value->load();
    };

    connect (onParameter, ON_ID);
    connect (volumeParameter, VOLUME_ID);
    connect (bassParameter, BASS_ID);
    connect (trebleParameter, TREBLE_ID);
}

void TCProcessorStage::prepareWithVelderSpec (const VelderSpec& requested)
{
    // A host that announces no block size still sends blocks (the processor then runs
    // them one sample at a time); the oversampler needs room for one.
    auto spec = requested;
    spec.maximumBlockSize = juce::jmax<std::uint32_t> (1, spec.maximumBlockSize);

    const auto processSpec = spec.toProcessSpec();
    auto& distortion = tc.distortion;

    // The convolutions build their responses right here, so the first block after every
    // preparation, in real time or not, already runs the final sound.
    distortion.oversampling.initProcessing (spec.maximumBlockSize);
    distortion.reloadPreampCharacteristics();
    distortion.inputConvolution.reset();
    distortion.inputConvolution.prepare (processSpec);
    distortion.outputConvolution.reset();
    distortion.outputConvolution.prepare (processSpec);
    distortion.reloadPreampCharacteristics();

    tc.sampleRate = spec.sampleRate;

    tc.shelves.reset();
    tc.bassFilter.reset();
    tc.bassFilter.prepare (processSpec);
    makeFilter (tc.bassFilter, FilterType::lowShelf, spec.sampleRate, KestryTC::shelfFrequency, tc.bassGainDb);

    tc.trebleFilter.reset();
    tc.trebleFilter.prepare (processSpec);
    makeFilter (tc.trebleFilter, FilterType::highShelf, spec.sampleRate, provisionalTrebleFrequency, tc.trebleGainDb);

    updateAllParameters();
}

void TCProcessorStage::applyOn()
{
    tc.setOn (takeValue (onParameter) > 0.5f);
    velder::trace ("setting tc on");
}

void TCProcessorStage::applyVolume()
{
    tc.setVolume (takeValue (volumeParameter));
    velder::trace ("setting tc volume");
}

void TCProcessorStage::applyBass()
{
    tc.setBass (takeValue (bassParameter));
    velder::trace ("setting tc bass");
}

void TCProcessorStage::applyTreble()
{
    tc.setTreble (takeValue (trebleParameter));
    velder::trace ("setting tc treble");
}

void TCProcessorStage::updateAllParameters()
{
    applyOn();
    applyVolume();
    applyBass();
    applyTreble();
}

void TCProcessorStage::updateParametersAsNeeded()
{
    if (hasChanged (onParameter))
        applyOn();

    if (hasChanged (volumeParameter))
        applyVolume();

    if (hasChanged (bassParameter))
        applyBass();

    if (hasChanged (trebleParameter))
        applyTreble();
}

void TCProcessorStage::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    updateParametersAsNeeded();
    tc.process (context);
}

void TCProcessorStage::reset()
{
    tc.reset();
}
