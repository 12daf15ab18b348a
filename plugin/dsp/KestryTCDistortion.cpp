/*
 * Sets the drive ceiling and pre-gain scale that the inherited distortion uses, and loads the two
 * embedded preamp responses into its convolutions.
 */
#include "plugin/dsp/KestryTCDistortion.h"

#include <BinaryData.h>

KestryTCDistortion::KestryTCDistortion()
{
    // KestryTC::setVolume passes volume + 12, so the knob's -12 to +12 spans drive 0 to 24.
    maxDrive = 24.0f;
    preGainScale = 2.0f;
}

void KestryTCDistortion::reloadPreampCharacteristics()
{
    inputConvolution.loadImpulseResponse (BinaryData::preamp_input_wav,
                                          static_cast<size_t> (BinaryData::preamp_input_wavSize));
    outputConvolution.loadImpulseResponse (BinaryData::preamp_output_wav,
                                           static_cast<size_t> (BinaryData::preamp_output_wavSize));
}
