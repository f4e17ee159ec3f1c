-- SPDX-License-Identifier: GPL-3.0-or-later
-- The plug-in in a real DAW: Ardour 7 headless, run by ardour7-lua in three
-- separate processes, so that the reopened session starts from a freshly loaded
-- module. Each process leaves its session open; ardour7-lua closes it on exit.
--
--   ardour7-lua session-test.lua create WORK INPUT.wav
--       new session, a stereo track with the plug-in, the test file as its region
--   ardour7-lua session-test.lua play WORK
--       sets parameters through Ardour, exports, saves
--   ardour7-lua session-test.lua reopen WORK
--       reopens, checks the restored values and state, exports again, and
--       exports with the plug-in bypassed and deactivated
--
-- WORK holds the session, the exports and the plug-in folder Ardour scans. Every
-- check that fails names its step; the driver (run-session-test.sh) keeps the logs.

local PLUGIN_UID = "31926CCEF10C46EB1653C89022A15105"
local SESSION = "zelk"
local TRACK = "Phaser"
local EXPORT_PRESET = "6c9a2e1c-55d4-4f39-9d43-5b4a1c9e0f17" -- written by the driver

-- Parameters set through Ardour, in the plain values Ardour shows (Hz, %, ...).
-- Rate 0 stops the LFO, so that the output does not depend on how long the
-- plug-in has run before an export starts and two exports can be compared.
local SETTINGS = { { name = "Frequency", value = 1200 }, { name = "Feedback", value = 75 }, { name = "Rate", value = 0 } }

local phase, work = arg[1], arg[2]

local function say (...)
	local t = {}
	for _, v in ipairs { ... } do t[#t + 1] = tostring (v) end
	io.stdout:write (table.concat (t, " ") .. "\n")
	io.stdout:flush ()
end

-- Announces a step in the log, so that even a crash leaves the step behind.
local started = ARDOUR.LuaAPI.monotonic_time ()
local function begin (step)
	say (string.format ("[step] %s (at %.1f s)", step, (ARDOUR.LuaAPI.monotonic_time () - started) / 1e6))
	return step
end

local function fail (step, message)
	error (string.format ("FAILED at %s: %s", step, message), 0)
end

local function check (ok, step, message)
	if not ok then fail (step, message) end
end

local function path (...) return ARDOUR.LuaAPI.build_filename (work, ...) end

--------------------------------------------------------------------------------
-- WAV files, kept as the file's bytes: Ardour's Lua is slow with large tables,
-- so samples are read straight from the data chunk when they are compared.

local function file_text (file)
	local f = io.open (file, "rb")
	if not f then return nil end
	local t = f:read ("a")
	f:close ()
	return t
end

local function write_text (file, text)
	local f = assert (io.open (file, "wb"))
	f:write (text)
	f:close ()
end

-- Reads 16/24/32-bit PCM or 32-bit float WAV.
local function read_wav (file)
	local d = file_text (file)
	if not d then return nil, "cannot open " .. file end
	if d:sub (1, 4) ~= "RIFF" or d:sub (9, 12) ~= "WAVE" then return nil, file .. " is not a WAV file" end
	local pos, tag, channels, rate, bits, data, size = 13
	while pos + 8 <= #d do
		local id, n = d:sub (pos, pos + 3), string.unpack ("<I4", d, pos + 4)
		if id == "fmt " then
			tag, channels, rate = string.unpack ("<I2I2I4", d, pos + 8)
			bits = string.unpack ("<I2", d, pos + 22)
			if tag == 0xFFFE then tag = string.unpack ("<I2", d, pos + 32) end
		elseif id == "data" then
			data, size = pos + 8, math.min (n, #d - pos - 7)
		end
		pos = pos + 8 + n + (n % 2)
	end
	if not tag or not data then return nil, file .. " has no format or no data" end
	local code, scale
	if tag == 3 and bits == 32 then code, scale = "<f", 1
	elseif tag == 1 and bits == 16 then code, scale = "<i2", 1 / 32768
	elseif tag == 1 and bits == 24 then code, scale = "<i3", 1 / 8388608
	elseif tag == 1 and bits == 32 then code, scale = "<i4", 1 / 2147483648
	else return nil, string.format ("%s: unsupported sample format %d/%d bits", file, tag, bits) end
	local width = bits // 8
	return { bytes = d, data = data, rate = rate, channels = channels, width = width, code = code, scale = scale,
	         frames = size // (width * channels), float = (tag == 3) }
end

local function samples (audio) return audio.bytes:sub (audio.data, audio.data + audio.frames * audio.channels * audio.width - 1) end

local function is_finite (v) return v == v and v ~= math.huge and v ~= -math.huge end

-- Compares two stereo signals over their common length: the largest difference
-- (math.huge if either holds a value that is not finite) and the peak of a.
local function compare (a, b)
	if a.float and b.float and a.channels == b.channels and a.frames == b.frames and samples (a) == samples (b) then
		local peak = 0
		for p = a.data, a.data + a.frames * a.channels * 4 - 1, 4 do
			local v = string.unpack ("<f", a.bytes, p)
			if not is_finite (v) then return math.huge, v end
			peak = math.max (peak, math.abs (v))
		end
		return 0, peak
	end
	local worst, peak = 0, 0
	local ab, ac, aw, as, bb, bc, bw, bs = a.bytes, a.code, a.width, a.scale, b.bytes, b.code, b.width, b.scale
	for i = 0, math.min (a.frames, b.frames) - 1 do
		local pa, pb = a.data + i * a.channels * aw, b.data + i * b.channels * bw
		for c = 0, 1 do
			local x = string.unpack (ac, ab, pa + c * aw) * as
			local y = string.unpack (bc, bb, pb + c * bw) * bs
			if not is_finite (x) or not is_finite (y) then return math.huge, x end
			local e = math.abs (x - y)
			if e > worst then worst = e end
			if math.abs (x) > peak then peak = math.abs (x) end
		end
	end
	return worst, peak
end

--------------------------------------------------------------------------------
-- Session helpers

local function open (step)
	local s = load_session (path ("session"), SESSION)
	check (s, step, "Ardour could not load the session (see the log above)")
	return s
end

local function the_track (step)
	local route = Session:route_by_name (TRACK)
	check (not route:isnil (), step, "no track named " .. TRACK)
	local track = route:to_track ()
	check (not track:isnil (), step, TRACK .. " is not a track")
	return route, track
end

local function the_plugin (route, step)
	local proc = route:nth_plugin (0)
	check (not proc:isnil (), step, "the track has no plug-in")
	local insert = proc:to_insert ()
	local plugin = insert:plugin (0)
	check (plugin:unique_id () == PLUGIN_UID, step, "the track's plug-in is " .. plugin:name ())
	return proc, insert, plugin
end

-- The control index of each parameter, by the name the plug-in gives it.
local function parameter_indices (plugin)
	local index = {}
	for i = 0, plugin:parameter_count () - 1 do
		local id = plugin:nth_parameter (i, true)
		if plugin:parameter_is_input (id) then index[plugin:parameter_label (id)] = i end
	end
	return index
end

local function parameter_values (proc, plugin)
	local values = {}
	for name, i in pairs (parameter_indices (plugin)) do
		values[name] = ARDOUR.LuaAPI.get_processor_param (proc, i, true)
	end
	return values
end

local function export (name, frames, step)
	local e = Session:simple_export ()
	e:set_folder (path ("export"))
	e:set_name (name)
	e:set_range (0, frames)
	check (e:set_preset (EXPORT_PRESET), step, "Ardour does not know the export preset")
	check (e:check_outputs (), step, "the export has no outputs")
	check (e:run_export (), step, "the export failed")
	local audio, err = read_wav (path ("export", name .. ".wav"))
	check (audio, step, tostring (err))
	check (audio.channels == 2 and audio.frames == frames, step,
	       string.format ("exported %d frames of %d channels, expected %d of 2", audio.frames, audio.channels, frames))
	return audio
end

-- The plug-in's saved state in a session file: its parameter values and the
-- state chunk (processor and controller state, base64) Ardour stores.
local function saved_plugin_state (file, step)
	local xml = file_text (file)
	check (xml, step, "cannot read " .. file)
	local block = xml:match ('<Processor[^>]-type="vst3" unique%-id="' .. PLUGIN_UID .. '".-</Processor>')
	check (block, step, "no plug-in state in " .. file)
	local vst3 = block:match ("<vst3.-</vst3>")
	check (vst3, step, "no <vst3> element in " .. file)
	local ports = {}
	for id, value in vst3:gmatch ('<Port id="(%d+)" value="([^"]*)"/>') do ports[tonumber (id)] = value end
	return { ports = ports, chunk = vst3:match ("<chunk>(.-)</chunk>") or "" }
end

local function input_audio (step)
	local dry, err = read_wav (path ("input.wav"))
	check (dry, step, tostring (err))
	return dry
end

--------------------------------------------------------------------------------
-- create: a new session with a stereo track, the plug-in on it, the test file as
-- its region.

local function create (input)
	local step = begin ("new session")
	local dry, err = read_wav (input)
	check (dry, step, tostring (err))
	check (dry.channels == 2, step, "the test file must be stereo")
	local s = create_session (path ("session"), SESSION, dry.rate)
	check (s, step, "Ardour could not create the session")
	check (AudioEngine:current_backend_name () == "None (Dummy)" or AudioEngine:current_backend_name () == "Dummy",
	       step, "unexpected audio backend " .. AudioEngine:current_backend_name ())

	-- Ardour lists plug-ins once its engine runs, hence after the session exists.
	step = begin ("plug-in list")
	local found = {}
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.type == ARDOUR.PluginType.VST3 then found[#found + 1] = p end
	end
	check (#found == 1 and found[1].unique_id == PLUGIN_UID, step,
	       string.format ("expected exactly the zelk Phaser among Ardour's VST3 plug-ins, found %d", #found))
	check (found[1].path:sub (1, #path ("vst3")) == path ("vst3"), step,
	       "the plug-in was found outside the test folder: " .. found[1].path)
	say (string.format ("%s: Ardour lists \"%s\" by %s (%s) from %s", step, found[1].name, found[1].creator,
	                    found[1].category, found[1].path))

	step = begin ("stereo track")
	local tracks = Session:new_audio_track (2, 2, nil, 1, TRACK, ARDOUR.PresentationInfo.max_order,
	                                        ARDOUR.TrackMode.Normal, false, false)
	check (tracks:size () == 1, step, "Ardour made no track")
	local track = tracks:front ()
	track:input ():disconnect_all (nil) -- the region is the only source
	-- Ardour connects new tracks to the master bus in a thread of its own, which
	-- may not have run when the session is saved; connect them here.
	local master = Session:master_out ()
	for i = 0, 1 do
		local out, into = track:output ():nth (i), master:input ():nth (i)
		if not out:connected_to (into:name ()) then
			check (track:output ():connect (out, into:name (), nil) == 0, step,
			       "cannot connect " .. out:name () .. " to " .. into:name ())
		end
	end

	step = begin ("add plug-in")
	local proc = ARDOUR.LuaAPI.new_plugin (Session, PLUGIN_UID, ARDOUR.PluginType.VST3, "")
	check (not proc:isnil (), step, "Ardour could not instantiate the plug-in")
	check (track:add_processor_by_index (proc, 0, nil, true) == 0, step, "Ardour refused the plug-in on the track")
	local insert = proc:to_insert ()
	check (insert:natural_input_streams ():n_audio () == 2 and insert:natural_output_streams ():n_audio () == 2,
	       step, "the plug-in is not stereo in and out")

	Session:save_state ("", false, false, false, false, false)

	-- Ardour 7's Lua has no headless import, so the test file goes in the way a
	-- session keeps an imported file: the file in the session's audio folder,
	-- a source for each of its channels, a whole-file region, and the region on
	-- the track's playlist (without fades, so bypassed output can equal the file
	-- exactly). The session stays open but is not saved again; the next process
	-- loads the edited file.
	step = begin ("add test file")
	local folder = path ("session", "interchange", "session", "audiofiles")
	check (ARDOUR.LuaAPI.file_test (folder, ARDOUR.LuaAPI.FileTest.IsDir), step, "no folder " .. folder)
	write_text (ARDOUR.LuaAPI.build_filename (folder, "zelk-input.wav"), dry.bytes)

	local file = path ("session", SESSION .. ".ardour")
	local xml = file_text (file)
	local counter = tonumber (xml:match ('<Session [^>]-id%-counter="(%d+)"'))
	check (counter, step, "no id-counter in the session file")
	local playlist = xml:match ('<Playlist id="%d+" name="' .. TRACK .. '"[^>]-/>')
	check (playlist, step, "no empty playlist for the track")
	local length = dry.frames * Temporal.superclock_ticks_per_second ()
	check (length % dry.rate == 0, step, "the file's length is not a whole number of superclock ticks")
	length = length // dry.rate

	local src_l, src_r, whole, used = counter + 1, counter + 2, counter + 3, counter + 4
	local function source (id, channel)
		return string.format ('    <Source name="zelk-input.wav" type="audio" flags="" id="%d" captured-for="" channel="%d" origin="" gain="1"/>\n', id, channel)
	end
	local function region (id, name, whole_file)
		return string.format ('<Region name="%s" muted="0" opaque="1" locked="0" video-locked="0" automatic="0" '
			.. 'whole-file="%d" import="1" external="0" sync-marked="0" left-of-split="0" right-of-split="0" '
			.. 'hidden="0" position-locked="0" valid-transients="0" start="a0" length="a%d@a0" sync-position="a0" '
			.. 'ancestral-start="a0" ancestral-length="a0@a0" stretch="1" shift="1" layering-index="0" tags="" '
			.. 'contents="0" envelope-active="0" default-fade-in="0" default-fade-out="0" fade-in-active="0" '
			.. 'fade-out-active="0" scale-amplitude="1" id="%d" type="audio" first-edit="nothing" '
			.. 'source-0="%d" source-1="%d" master-source-0="%d" master-source-1="%d" channels="2"/>',
			name, whole_file, length, id, src_l, src_r, src_l, src_r)
	end
	local function replace (pattern, text)
		local n
		xml, n = xml:gsub (pattern, function () return text end, 1)
		check (n == 1, step, "the session file has no " .. pattern)
	end
	replace ("<Sources/>", "<Sources>\n" .. source (src_l, 0) .. source (src_r, 1) .. "  </Sources>")
	replace ("<Regions/>", "<Regions>\n    " .. region (whole, "zelk-input", 1) .. "\n  </Regions>")
	replace (playlist:gsub ("%p", "%%%0"), playlist:sub (1, -3) .. ">\n      " .. region (used, "zelk-input.1", 0) .. "\n    </Playlist>")
	replace ('id%-counter="%d+"', string.format ('id-counter="%d"', used + 1))
	write_text (file, xml)

	say (string.format ("%s: %d frames at %d Hz in the session's audio folder and on the track's playlist",
	                    step, dry.frames, dry.rate))
end

--------------------------------------------------------------------------------
-- play: parameters through Ardour, export, save.

local function play ()
	local step = begin ("open")
	local dry = input_audio (step)
	open (step)
	local route, track = the_track (step)
	local proc, _, plugin = the_plugin (route, step)

	-- Ardour has read the test file written into the session as a region.
	step = begin ("test file on the track")
	local regions = {}
	for r in track:playlist ():region_list ():iter () do regions[#regions + 1] = r end
	check (#regions == 1, step, "the track's playlist holds " .. #regions .. " regions")
	local r = regions[1]
	check (r:position ():samples () == 0 and r:length ():samples () == dry.frames, step,
	       string.format ("the region covers %d frames from %d, the file %d from 0",
	                      r:length ():samples (), r:position ():samples (), dry.frames))
	check (r:to_audioregion ():n_channels () == 2, step, "the region is not stereo")
	say (string.format ("%s: \"%s\" plays %d frames through the plug-in", step, TRACK, dry.frames))

	step = begin ("set parameters")
	local index = parameter_indices (plugin)
	for _, s in ipairs (SETTINGS) do
		check (index[s.name], step, "the plug-in has no parameter " .. s.name)
		check (ARDOUR.LuaAPI.set_processor_param (proc, index[s.name], s.value), step,
		       string.format ("Ardour refused %s = %g", s.name, s.value))
		local v = ARDOUR.LuaAPI.get_processor_param (proc, index[s.name], true)
		check (math.abs (v - s.value) <= 1e-3 * math.max (1, math.abs (s.value)), step,
		       string.format ("%s reads back as %g after setting %g", s.name, v, s.value))
		say (string.format ("%s: %s = %g", step, s.name, v))
	end

	step = begin ("first export")
	local out = export ("first", dry.frames, step)
	local d, peak = compare (out, dry)
	check (d ~= math.huge, step, "the output holds a value that is not finite: " .. tostring (peak))
	check (d > 1e-3, step, string.format ("the output is the dry input (largest difference %g)", d))
	say (string.format ("%s: finite, peak %.3f, differs from the dry input by up to %.3f", step, peak, d))

	step = begin ("save")
	Session:save_state ("", false, false, false, false, false)
	check (saved_plugin_state (path ("session", SESSION .. ".ardour"), step).chunk ~= "", step,
	       "Ardour saved no plug-in state chunk")
end

--------------------------------------------------------------------------------
-- reopen: restored values and state, the same output again, bypass.

local function reopen ()
	local step = begin ("reopen")
	local dry = input_audio (step)
	local saved = saved_plugin_state (path ("session", SESSION .. ".ardour"), step)
	local first = read_wav (path ("export", "first.wav"))
	check (first, step, "the first export is missing")
	check (first.float, step, "the first export is not in floating point")
	open (step)
	local route = the_track (step)
	local proc, insert, plugin = the_plugin (route, step)

	step = begin ("restored parameters")
	local values = parameter_values (proc, plugin)
	for _, s in ipairs (SETTINGS) do
		check (math.abs (values[s.name] - s.value) <= 1e-3 * math.max (1, math.abs (s.value)), step,
		       string.format ("%s restored as %g, was set to %g", s.name, values[s.name], s.value))
	end
	local index = parameter_indices (plugin)
	for name, i in pairs (index) do
		local before = tonumber (saved.ports[plugin:nth_parameter (i, true)])
		check (before and math.abs (values[name] - before) <= 1e-6 * math.max (1, math.abs (before)), step,
		       string.format ("%s restored as %.9g, saved as %s", name, values[name], tostring (before)))
	end
	say (step .. ": every value as set and as saved")

	step = begin ("restored state")
	Session:save_state ("reopened", false, false, false, false, false)
	local again = saved_plugin_state (path ("session", "reopened.ardour"), step)
	check (again.chunk == saved.chunk, step, "the plug-in's state saved after reopening differs from the state saved before")
	for id, v in pairs (saved.ports) do
		check (again.ports[id] == v, step, string.format ("parameter %d saved as %s, after reopening as %s", id, v, tostring (again.ports[id])))
	end
	say (step .. ": the state saved after reopening is the state saved before, byte for byte")

	-- With the LFO stopped the restored session must render the same samples.
	step = begin ("second export")
	local second = export ("second", dry.frames, step)
	local d, peak = compare (second, first)
	check (d ~= math.huge, step, "the output holds a value that is not finite: " .. tostring (peak))
	check (d == 0, step, string.format ("the second export differs from the first by up to %g", d))
	say (string.format ("%s: the same samples as the first export (peak %.3f)", step, peak))

	-- Ardour's bypass switch uses the plug-in's own Bypass parameter.
	step = begin ("bypass")
	insert:enable (false)
	check (not insert:enabled (), step, "Ardour did not bypass the plug-in")
	check (ARDOUR.LuaAPI.get_processor_param (proc, index.Bypass, true) == 1, step,
	       "Ardour's bypass did not set the plug-in's Bypass parameter")
	d = compare (export ("bypassed", dry.frames, step), dry)
	check (d == 0, step, string.format ("the bypassed output differs from the input by up to %g", d))
	say (step .. ": Bypass is on, the output is the input sample for sample")
	insert:enable (true)

	-- Deactivated, the plug-in is not called at all and Ardour passes the audio on.
	step = begin ("deactivate")
	proc:deactivate ()
	check (not proc:active (), step, "Ardour did not deactivate the plug-in")
	d = compare (export ("deactivated", dry.frames, step), dry)
	check (d == 0, step, string.format ("the output with the plug-in deactivated differs from the input by up to %g", d))
	say (step .. ": the output is the input sample for sample")
	proc:activate ()
end

--------------------------------------------------------------------------------

if phase == "create" then create (arg[3])
elseif phase == "play" then play ()
elseif phase == "reopen" then reopen ()
else error ("usage: ardour7-lua session-test.lua create|play|reopen WORK [INPUT.wav]", 0) end
say (phase .. ": ok")
