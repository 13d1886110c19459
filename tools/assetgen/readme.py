"""Writes assets/README.md from what the generator produced."""
import heroes
import pictures as pic

HEADER = """# Hopsa assets

The pictures, sounds, animations and fonts in `Images/`, `Sounds/`, `Animations/`
and `Fonts/` are made by `tools/assetgen/assetgen` (shapes drawn with PIL,
tones synthesised with numpy, Czech speech from Festival's Czech diphone
voices, Vorbis by sox). They are committed so that a build never has to run
the generator.

Regenerate (needs Debian's `/usr/bin/python3` with `python3-pil` and
`python3-numpy`, the `sox` and `espeak-ng` commands, and `festival` with
`festvox-czech-dita`, `festvox-czech-krb` and `festvox-czech-machac`; all
installed by `scripts/setup`):

    tools/assetgen/assetgen

Without Festival or one of its Czech voices the generator says so and speaks
those lines with espeak-ng instead (the files then differ from the committed
ones). `tools/assetgen/compare-voices` speaks every line with both and prints
the measures that chose each speaker's voice.

The run is deterministic: running it twice gives byte-identical files. It
rewrites every file it owns, removes files in `Images/`, `Sounds/`,
`Animations/` and `Fonts/` that it no longer makes, and rewrites this README.
Do not edit generated files by hand; change the generator instead.

## Conventions

- A resource path has no extension and is relative to `assets/`:
  `Images/Characters/Tumbo/TumboRun1` is `assets/Images/Characters/Tumbo/TumboRun1.png`.
- Pictures are RGBA PNG, drawn for 100 pixels per world unit, pivot in the centre.
  Full-screen pictures are 1280x720 (the design canvas).
- Sounds are Ogg Vorbis, 48 kHz stereo, from 16-bit sources. `Sounds/clips.json`
  gives the length in seconds of every clip by resource path.
- Notes, metronome clicks and the clicks of buttons start on their first sample
  (no silence before the attack) and last at most 0.25 s.
- Voice lines are equally loud: {lufs:.0f} LUFS integrated (ITU-R BS.1770),
  true peaks at most {peak:.0f} dBTP, as the Vorbis file decodes.

## Heroes

Every hero has the same frame names, differing only by the hero prefix:
`Images/Characters/<Hero>/<Hero><Frame>` with `<Frame>` one of
{frames}.

The animation `Animations/Hero.json` is authored with the `Kirra` frames; the
hero code replaces "Kirra" in the sprite name by the running hero's name. The
hero code plays `Run` and `Fall`; `Jump`, `Stumble` and `Idle` are there for
anyone who wants them (the hop itself is a tween of the hero's height). `Fall`
shows the stumble for one sixth of a second and then the fallen figure, and
does not loop, so it stays on the fallen figure until `Run` is played again.

The hero code raises some figures by a fixed offset (Oskel 0.38, Vesna 0.44,
Lidka 0.38 world units). Their frames are taller by twice that offset
({sizes}), with the extra room above the figure, so
that with the centre pivot **every hero's feet stand {feet} px (0.92 world
units) below the hero's own origin** once the offset is applied. Put the
hero's origin 0.92 units above the ground line.

`Images/Level/BackgroundNear` has its ground surface at row {ground}
(world y = {ground_world:.2f} when the picture is centred on the camera at 0).

## Animation states

| File | State | Frames | fps | loop |
|---|---|---|---|---|
{anim_rows}

## Sounds

Resource names (without extension) and clip lengths in seconds:

| Resource | Length (s) | What |
|---|---|---|
{sound_rows}

Suggested binding to the sound records:

| Record field | Clips |
|---|---|
| `SoundLibrarySO.lowClip`, `highClip` | `Sounds/Low`, `Sounds/High` |
| `metronomeFirst`, `metronomeDefault` | `Sounds/MetronomeFirst`, `Sounds/Metronome` |
| `levelUnlockedArray` | `Sounds/LevelUnlocked1`, `Sounds/LevelUnlocked2` |
| `failArray` | `Sounds/Fail1`, `Sounds/Fail2` |
| `clickArray` | `Sounds/Click` |
| `helpDesktop`, `helpMobile` | `Sounds/HelpDesktop`, `Sounds/HelpMobile` |
| `CharacterSoundsSO.fail` | `Sounds/Characters/<Hero>/Fail1`, `Fail2` |
| `levelCompleted` | `Sounds/Characters/<Hero>/LevelCompleted` |
| `presentation` | `Sounds/Characters/<Hero>/Presentation` |
| `high`, `low` | `Sounds/Characters/<Hero>/High`, `Low` |
| `effects` | `Sounds/Characters/<Hero>/Effect` |
| menu music (loop it) | `Sounds/MenuMusic` |
| intro jingle | `Sounds/Jingle` (same length as the `Jingle` animation) |

## Notes on single pictures

- `Images/UI/Strip` is 100x200: the pattern fills the upper 100x100 and the lower
  half is transparent. With the centre pivot the pattern therefore starts at
  the pivot and extends one world unit "up" from it, which is what the safe
  frame expects of a strip (pivot on the edge that touches the frame).
- `Images/Level/JudgementPanel` and `Images/UI/Panel` are near-white so that a
  tint gives the wanted colour; `Images/UI/White` is a 4x4 white picture.
- `Images/Level/NightmareOverlay` is opaque; the level fades its alpha.
- High and low differ by shape everywhere: high is an upward bird (triangle),
  low a round drum. Machine notes sit on a dark square plate, player notes on a
  white disc with a golden ring.
- Locked difficulty buttons: draw `Images/LevelSelect/Locked` (same size) over
  the button.
- `Images/Settings/*` are the four pictures of the settings menu (menu button
  closed and open, avatar signed in and not).
- Hero cards are 220x280 with the hero's name at the bottom; difficulty buttons
  and the padlock are 112x112.

## Files

| File | What | Bytes |
|---|---|---|
{file_rows}

## Licences

The pictures and sounds are made by the generator in this repository. The
DejaVu fonts in `Fonts/` are under the Bitstream Vera / DejaVu licence, whose
text is in `Fonts/LICENSE`.
"""


def write(out):
    frames = ", ".join(f"`{f}`" for f in heroes.FRAMES)
    sizes = ", ".join(f"{n} {heroes.FRAME_W}x{heroes.canvas_height(n)}" for n in heroes.HERO_NAMES)
    import json
    anim_rows = []
    for rel in sorted(out.states):
        data = json.loads((out.root / rel).read_text(encoding="utf-8"))
        for state, st in data["states"].items():
            fr = st["frames"]
            uniq = []
            for x in fr:
                if x not in uniq:
                    uniq.append(x)
            shown = ", ".join(f"`{x.rsplit('/', 1)[1]}`" for x in uniq)
            if len(uniq) != len(fr):
                shown += f" ({len(fr)} steps, last frame held)"
            anim_rows.append(f"| `{rel}` | `{state}` | {shown} | {st['fps']} | {str(st['loop']).lower()} |")
    desc = dict(out.entries)
    sound_rows = []
    for res, info in sorted(out.clips.items()):
        sound_rows.append(f"| `{res}` | {info['length']:.3f} | {desc[res + '.ogg']} |")
    file_rows = []
    for rel, d in sorted(out.entries):
        size = (out.root / rel).stat().st_size
        file_rows.append(f"| `{rel}` | {d.replace('|', '/')} | {size} |")
    file_rows.append("| `README.md` | this file | |")
    import checks
    text = HEADER.format(lufs=checks.VOICE_LUFS, peak=checks.VOICE_PEAK_DBTP, frames=frames, sizes=sizes, feet=heroes.FEET_BELOW_ORIGIN, ground=pic.GROUND_Y,
                         ground_world=(360 - pic.GROUND_Y) / 100.0, anim_rows="\n".join(anim_rows),
                         sound_rows="\n".join(sound_rows), file_rows="\n".join(file_rows))
    (out.root / "README.md").write_text(text, encoding="utf-8")
