#include "plugin/TCProcessorStage.h"
#include "plugin/ParameterIDs.h"

TCProcessorStage::TCProcessorStage (juce::AudioProcessorValueTreeState& state)
    : ParameterConnectedProcessor (state)
{
}

void TCProcessorStage::connectAllParameters()
{
    auto connect = [this] (ParameterConnection& connection, const char* id)
    {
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

void TCProcessorStage::prepareWithVelderSpec (const VelderSpec&)
{
    updateAllParameters();
}

void TCProcessorStage::updateAllParameters()
{
    for (auto* connection : { &onParameter, &volumeParameter, &bassParameter, &trebleParameter })
        connection->lastValue = connection->value->load();
}

void TCProcessorStage::updateParametersAsNeeded()
{
    for (auto* connection : { &onParameter, &volumeParameter, &bassParameter, &trebleParameter })
    {
        const auto v = connection->value->load();
        if (! (v == connection->lastValue))
            connection->lastValue = v;
    }
}

void TCProcessorStage::process (const juce::dsp::ProcessContextReplacing<float>&)
{
    updateParametersAsNeeded();
}

void TCProcessorStage::reset()
{
}
