-- Drives Ardour headless (ardour7-lua on the Dummy backend) through what a user does with
-- Corvane, in two runs, as two visits to the same project:
--   ardour7-lua corvane-session.lua create SESSION_DIR FORMAT EXPORT_DIR SECONDS NAME=VALUE...
--     new session with a stereo track playing the test riff; exports the first SECONDS of
--     the master bus to EXPORT_DIR/dry, then puts Corvane (FORMAT: LV2 or VST3) on the
--     track, sets the named parameters (VALUE 0-1 across each control's range) and saves
--   ardour7-lua corvane-session.lua reopen SESSION_DIR FORMAT EXPORT_DIR SECONDS NAME...
--     loads the session, prints "control NAME VALUE KIND" as Ardour shows each named
--     control (VALUE 0-1 across its range, KIND switch or knob), and exports the same
--     range to EXPORT_DIR/wet
-- Exports are 32-bit float. Each run prints "finished" last; any failure raises a Lua
-- error, which makes ardour7-lua exit non-zero.

local mode, dir, format, export_dir, seconds = arg[1], arg[2], arg[3], arg[4], tonumber (arg[5])
local sample_rate = 48000
local track_name = "Guitar"
local export_preset = "c0a7e1d2-5b4f-4e8a-9d3c-0f1e2d3c4b5a" -- corvane-float.preset

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend and not backend:isnil (), "no Dummy backend")
backend:set_buffer_size (256)

local function control_named (processor, name)
	local automatable = processor:to_automatable ()
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		-- LV2 properties are named by URI; their labels are the names users see
		if not control:isnil () and (control:name () == name or control:desc ().label == name) then
			return control
		end
	end
	local names = {}
	for parameter in automatable:all_automatable_params ():iter () do
		local control = automatable:automation_control (parameter, false)
		names[#names + 1] = control:isnil () and "?" or control:desc ().label
	end
	error ("Corvane has no control named " .. name .. " (" .. table.concat (names, ", ") .. ")")
end

local function corvane_on (track)
	local i = 0
	while true do
		local processor = track:nth_plugin (i)
		assert (not processor:isnil (), "no Corvane on the track")
		if processor:name () == "Corvane" then
			return processor
		end
		i = i + 1
	end
end

-- Lets the engine run a few cycles, so that what was sent to the plug-in has arrived
-- (LV2 parameter changes travel as messages, delivered with the next cycle).
local function settle ()
	assert (ARDOUR.LuaAPI.wait_for_process_callback (8, 5000), "the engine does not run")
end

-- Lua must not collect an export job while Ardour 7.3 runs: its export graph is then
-- freed twice and the process crashes, sooner or later.
local keep = {}

local function export (folder, seconds)
	os.execute ("mkdir -p '" .. folder .. "'")
	local job = Session:simple_export ()
	assert (job:set_preset (export_preset), "the export preset is missing")
	job:set_folder (folder)
	job:set_name ("master")
	job:set_range (0, math.floor (seconds * sample_rate))
	assert (job:run_export (), "the export failed")
	keep[#keep + 1] = job
	settle ()
end

if mode == "create" then
	assert (create_session (dir, "corvane", sample_rate), "cannot create a session in " .. dir)
	local track = Session:new_audio_track (2, 2, nil, 1, track_name, ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true):front ()
	local riff = ARDOUR.LuaAPI.new_luaproc (Session, "Corvane Test Riff")
	assert (not riff:isnil (), "the test riff script is missing")
	assert (track:add_processor_by_index (riff, 0, nil, true) == 0)
	settle ()
	export (export_dir .. "/dry", seconds)

	local corvane = ARDOUR.LuaAPI.new_plugin (Session, "Corvane", ARDOUR.PluginType[format], "")
	assert (not corvane:isnil (), "Ardour did not find Corvane as " .. format)
	assert (track:add_processor_by_index (corvane, 1, nil, true) == 0)
	settle ()

	for i = 6, #arg do
		local name, value = string.match (arg[i], "^(%a+)=([%d.]+)$")
		local control = control_named (corvane, name)
		local range = control:desc ()
		control:set_value (range.lower + tonumber (value) * (range.upper - range.lower), PBD.GroupControlDisposition.NoGroup)
	end
	settle ()
	Session:save_state ("", false, false, false, false, false)
	close_session ()
elseif mode == "reopen" then
	assert (load_session (dir, "corvane"), "cannot load the session in " .. dir)
	local track = Session:route_by_name (track_name)
	assert (not track:isnil (), "the track is gone")
	local corvane = corvane_on (track)
	settle ()

	for i = 6, #arg do
		local control = control_named (corvane, arg[i])
		local range = control:desc ()
		print (string.format ("control %s %.6f %s", arg[i], (control:get_value () - range.lower) / (range.upper - range.lower),
		                      range.toggled and "switch" or "knob"))
	end

	export (export_dir .. "/wet", seconds)
	close_session ()
else
	error ("unknown mode " .. tostring (mode))
end
print ("finished")
