#include "host/headless/recording.hpp"

#include <algorithm>
#include <csignal>
#include <memory>

#include "host/files/speaker_track.hpp"
#include "host/headless/ffmpeg_pipe.hpp"
#include "host/headless/piped_video.hpp"
#include "host/headless/progress_bar.hpp"
#include "host/native/stop_signals.hpp"
#include "host/pictures/frame_files.hpp"
#include "host/pictures/gif_recorder.hpp"
#include "io/atomic_file.hpp"
#include "io/temporary_file.hpp"
#include "io/wav_writer.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "show/show.hpp"

namespace mode13::host {

namespace {

// Thrown between two refreshes when a signal asks the recording to stop.
struct Interrupted {
  int status;
};

void stop_on_signal(StopSignals& signals) {
  if (const int sig = signals.take().stop) throw Interrupted{signal_status(sig)};
}

std::unique_ptr<Show> fresh_show(const ShowContent& content) {
  auto show = std::make_unique<Show>();
  show->content = content;
  return show;
}

// A pass's session: the keys and the text screen of the recording, the end the pass sets; the
// show's own standard output is not the recording's.
SessionOptions pass_options(const RecordingOptions& o, pc::Nanos stop_after, FinalScreen final) {
  SessionOptions options = o.session;
  options.stop_after = stop_after;
  options.final_screen = final;
  options.trace_path.clear();
  options.show_output = ShowOutput::dropped;
  return options;
}

struct Survey {
  pc::Nanos end = 0;
  std::uint64_t last_frame = 0;
  bool has_text = false;
  std::optional<pc::VgaState> png;
};

// The first pass: plays the show quickly to learn where the recording ends and which modes it
// shows, takes the PNG's frame, and writes the sound, if asked for, to `sound` as it goes, up to
// the recording's end.
Survey survey(const ShowContent& content, const RecordingOptions& o, std::uint64_t png_frame,
              StopSignals& signals, io::WavWriter* sound) {
  const std::vector<pc::Nanos>& keys = o.session.key_times;
  const pc::Nanos last_key = keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end());
  pc::Nanos limit = o.seconds      ? *o.seconds
                    : keys.empty() ? kDefaultRecording
                                   : last_key + kLongestWaitForTheEnd;
  limit = std::max(limit, pc::retrace_start_ns(png_frame));

  const auto show = fresh_show(content);
  // After an exit the final screen stands until the pass has seen enough of it.
  Session session(pass_options(o, limit, {.until_frame = FinalScreen::kEveryFrame}));
  std::optional<SpeakerTrack> track;
  if (sound) track.emplace(*sound);
  std::vector<bool> text;  // frame k at k - 1
  Survey s;
  s.end = o.seconds ? *o.seconds : keys.empty() ? kDefaultRecording : limit;
  std::optional<pc::Nanos> shown_until;  // once the show has exited
  session.start(*show);
  while (const auto refresh = session.next_refresh()) {
    stop_on_signal(signals);
    if (refresh->exited() && !shown_until) {
      if (!o.seconds && !keys.empty()) s.end = session.pc().program_end() + kFinalScreenTime;
      shown_until = std::max(s.end, pc::retrace_start_ns(png_frame));
    }
    if (shown_until && refresh->time > *shown_until) break;
    const pc::VgaState& screen = *refresh->screen;
    text.push_back(screen.mode == pc::VideoMode::text && !screen.sequencer.blanked());
    if (refresh->frame == png_frame) s.png = screen;
    if (track) track->take(session.pc().speaker(), refresh->time);
  }
  s.last_frame = std::max<std::uint64_t>(pc::last_retrace_by(s.end), 1);
  s.has_text = std::any_of(text.begin(),
                           text.begin() + static_cast<std::ptrdiff_t>(
                                              std::min<std::uint64_t>(s.last_frame, text.size())),
                           [](bool t) { return t; });
  if (track) track->take(session.pc().speaker(), s.end);
  return s;
}

// The second pass: plays the show again (it gives the same frames, bit for bit) and hands every
// refresh of the recording to `take`.
template <typename Take>
void capture(const ShowContent& content, const RecordingOptions& o, const Survey& s,
             StopSignals& signals, Take take) {
  const auto show = fresh_show(content);
  Session session(
      pass_options(o, pc::retrace_start_ns(s.last_frame), {.until_frame = s.last_frame}));
  ProgressBar progress(s.last_frame, pc::kRefreshRate.hz());
  session.start(*show);
  while (const auto refresh = session.next_refresh()) {
    if (const int sig = signals.take().stop) {
      progress.interrupted();
      throw Interrupted{signal_status(sig)};
    }
    take(refresh->frame, *refresh->screen);
    progress.update(refresh->frame);
  }
  progress.done();
}

// A sound longer than a WAV holds is refused before the recording starts; should one get here,
// the output is not written rather than cut.
std::runtime_error sound_too_long(const std::string& path) {
  return std::runtime_error(path + ": the sound is longer than a WAV holds; nothing was written");
}

std::vector<std::string> ffmpeg_arguments(const PipedVideo& video, const std::string& audio,
                                          const std::string& out) {
  std::string size = std::to_string(video.width());
  size += 'x';
  size += std::to_string(video.height());
  std::string rate = std::to_string(pc::kRefreshRate.num);
  rate += '/';
  rate += std::to_string(pc::kRefreshRate.den);
  return {"-hide_banner", "-loglevel", "error", "-y",
          // The picture: raw frames at exactly the refresh rate.
          "-f", "rawvideo", "-pixel_format", PipedVideo::pixel_format(), "-video_size", size,
          "-framerate", rate, "-i", "pipe:0",
          // The sound: the speaker's WAV.
          "-i", audio, "-map", "0:v", "-map", "1:a",
          // Scaled to the video's size, H.264 in yuv420p for players' sake, AAC sound.
          "-vf", video.filter(), "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt",
          "yuv420p", "-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart", "-f", "mp4", out};
}

RecordingResult record_mp4(const ShowContent& content, const RecordingOptions& o,
                           StopSignals& signals) {
  if (!FfmpegPipe::available()) throw FfmpegMissing();
  io::AtomicFile out(o.out_path);
  // The sound first, in a temporary file of its own beside the output: it is complete before the
  // video starts. ffmpeg is handed both files' descriptors, so that neither needs a name.
  io::TemporaryFile audio(o.out_path);
  io::WavWriter wav(audio.stream(), pc::SpeakerSynth::kSampleRate);
  const Survey s = survey(content, o, 0, signals, &wav);
  wav.finish();
  if (wav.truncated()) throw sound_too_long(o.out_path);
  audio.flush();
  PipedVideo video(s.has_text);
  const std::string audio_name = io::descriptor_path(audio.descriptor());
  const std::string out_name = io::descriptor_path(out.descriptor());
  const int files[] = {audio.descriptor(), out.descriptor()};
  FfmpegPipe ffmpeg(ffmpeg_arguments(video, audio_name, out_name), files);
  try {
    capture(content, o, s, signals, [&](std::uint64_t frame, const pc::VgaState& screen) {
      ffmpeg.write(video.frame(screen, frame));
    });
    ffmpeg.finish();
  } catch (const std::runtime_error& e) {
    // ffmpeg names the file it wrote by the descriptor it was handed.
    std::string said = e.what();
    if (const auto at = said.find(out_name); at != std::string::npos)
      said.replace(at, out_name.size(), o.out_path);
    throw std::runtime_error(o.out_path + ": " + said);
  }
  out.commit();
  return {.frames = s.last_frame, .duration = s.end};
}

RecordingResult record_gif(const ShowContent& content, const RecordingOptions& o,
                           StopSignals& signals) {
  io::AtomicFile out(o.out_path);
  const Survey s = survey(content, o, 0, signals, nullptr);
  std::uint64_t frames = 0;
  try {
    GifRecorder gif(out.stream(), GifCanvas::for_recording(s.has_text, o.scale));
    capture(content, o, s, signals, [&](std::uint64_t frame, const pc::VgaState& screen) {
      gif.take_refresh(frame, screen);
    });
    gif.finish(pc::retrace_start_ns(s.last_frame));
    frames = gif.frames_written();
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(o.out_path + ": " + e.what());
  }
  out.commit();
  return {.frames = frames, .duration = s.end};
}

RecordingResult record_wav(const ShowContent& content, const RecordingOptions& o,
                           StopSignals& signals) {
  io::AtomicFile out(o.out_path);
  io::WavWriter wav(out.stream(), pc::SpeakerSynth::kSampleRate);
  const Survey s = survey(content, o, 0, signals, &wav);
  wav.finish();
  if (wav.truncated()) throw sound_too_long(o.out_path);
  out.commit();
  return {.duration = s.end};
}

RecordingResult record_png(const ShowContent& content, const RecordingOptions& o,
                           StopSignals& signals) {
  // The frame asked for; else the last frame before the first key; else the recording's last.
  const pc::Nanos end = o.seconds.value_or(kDefaultRecording);
  const std::vector<pc::Nanos>& keys = o.session.key_times;
  const std::uint64_t frame =
      o.frame ? *o.frame
              : std::max<std::uint64_t>(
                    1, pc::last_retrace_by(
                           keys.empty() ? end : *std::min_element(keys.begin(), keys.end())));
  const Survey s = survey(content, o, frame, signals, nullptr);
  if (!s.png)
    throw std::runtime_error(
        std::string("frame ").append(std::to_string(frame)).append(" was not reached"));
  write_screenshot_png(o.out_path, *s.png, frame, o.scale);
  return {.frames = 1, .duration = pc::retrace_start_ns(frame), .frame = frame};
}

}  // namespace

RecordingResult record(const ShowContent& content, const RecordingOptions& options) {
  // A closed pipe to ffmpeg is an error to report, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  StopSignals signals(false);
  try {
    switch (options.format) {
      case RecordingFormat::mp4:
        return record_mp4(content, options, signals);
      case RecordingFormat::gif:
        return record_gif(content, options, signals);
      case RecordingFormat::wav:
        return record_wav(content, options, signals);
      case RecordingFormat::png:
        return record_png(content, options, signals);
    }
  } catch (const Interrupted& i) {
    return {.status = i.status};
  }
  return {};
}

}  // namespace mode13::host
