ardour {
	["type"]    = "dsp",
	name        = "Corvane Test Riff",
	category    = "Utility",
	license     = "GPL-3.0-or-later",
	author      = "Velder DSP",
	description = [[A guitar-like test signal for Corvane's DAW test: plucked notes with
decaying partials, a different note on each channel, computed from the transport position
so that every export of the same range carries the same samples. Silent while stopped.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	sample_rate = rate
end

local notes = { 110.0, 146.83 } -- A2 on the left, D3 on the right
local pluck = 0.375            -- seconds between notes

function dsp_run (ins, outs, n_samples)
	local rolling = Session:transport_rolling ()
	local first = Session:transport_sample ()
	for c = 1, #outs do
		local out = outs[c]:array ()
		local f = notes[c] or notes[1]
		for i = 1, n_samples do
			local value = 0
			if rolling then
				local t = (first + i - 1) / sample_rate
				local age = t % pluck
				local envelope = 0.45 * math.exp (-5 * age) * math.min (1, age * 400)
				value = envelope * (math.sin (2 * math.pi * f * t)
				                    + 0.5 * math.sin (4 * math.pi * f * t)
				                    + 0.25 * math.sin (6 * math.pi * f * t + 0.3))
			end
			out[i] = value
		end
	end
end
