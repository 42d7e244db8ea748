#include "host/capture/recording.hpp"

#include <algorithm>
#include <csignal>
#include <memory>

#include "host/capture/ffmpeg_pipe.hpp"
#include "host/capture/piped_video.hpp"
#include "host/capture/progress_bar.hpp"
#include "host/native/stop_signals.hpp"
#include "host/output/frame_files.hpp"
#include "host/output/gif_recorder.hpp"
#include "host/output/speaker_track.hpp"
#include "io/atomic_file.hpp"
#include "io/temporary_file.hpp"
#include "io/wav_writer.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "machine/pc/vga/render.hpp"
#include "show/show.hpp"

namespace mode13::host {

namespace {

// Thrown from a host's callback when a signal asks the recording to stop.
struct Interrupted {
  int status;
};

std::unique_ptr<Show> fresh_show(const ShowContent& content) {
  auto show = std::make_unique<Show>();
  show->content = content;
  return show;
}

// The keys and the text screen; each pass sets its own end.
void set_up(pc::SoftwarePc& pc, const RecordingOptions& o) {
  Session(o.session).set_up(pc);
}

// A host that does nothing but let a signal interrupt the recording.
class QuietHost : public pc::PcHost {
 public:
  explicit QuietHost(StopSignals& signals) : signals_(signals) {}
  void approach(pc::Nanos) override {
    if (const int sig = signals_.take().stop) throw Interrupted{signal_status(sig)};
  }

 private:
  StopSignals& signals_;
};

// The first pass: plays the show quickly to learn where the recording ends and which modes it
// shows, takes the PNG's frame, and writes the sound as it goes.
class SurveyHost final : public QuietHost {
 public:
  SurveyHost(StopSignals& signals, std::uint64_t png_frame, io::WavWriter* sound)
      : QuietHost(signals), png_frame_(png_frame) {
    if (sound) sound_.emplace(*sound);
  }
  void attach(const pc::SoftwarePc* pc) { pc_ = pc; }
  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    text_.push_back(screen.mode == pc::VideoMode::text && !screen.sequencer.blanked());
    if (frame == png_frame_) png_ = screen;
    if (sound_) sound_->take(pc_->speaker(), pc_->now());
  }
  // The sound's end.
  void finish_sound(pc::Nanos end) {
    if (sound_) sound_->take(pc_->speaker(), end);
  }
  bool text_up_to(std::uint64_t last) const {
    return std::any_of(
        text_.begin(),
        text_.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(last, text_.size())),
        [](bool t) { return t; });
  }
  const std::optional<pc::VgaState>& png() const { return png_; }

 private:
  std::uint64_t png_frame_;
  const pc::SoftwarePc* pc_ = nullptr;
  std::optional<SpeakerTrack> sound_;
  std::vector<bool> text_;  // frame k at k - 1
  std::optional<pc::VgaState> png_;
};

struct Survey {
  pc::Nanos end = 0;
  std::uint64_t last_frame = 0;
  bool has_text = false;
  std::optional<pc::VgaState> png;
};

// The sound, if asked for, goes to `sound` up to the recording's end.
Survey survey(const ShowContent& content, const RecordingOptions& o, std::uint64_t png_frame,
              StopSignals& signals, io::WavWriter* sound) {
  const std::vector<pc::Nanos>& keys = o.session.key_times;
  const pc::Nanos last_key = keys.empty() ? 0 : *std::max_element(keys.begin(), keys.end());
  pc::Nanos limit = o.seconds      ? *o.seconds
                    : keys.empty() ? kDefaultRecording
                                   : last_key + kLongestWaitForTheEnd;
  limit = std::max(limit, pc::retrace_start_ns(png_frame));

  SurveyHost host(signals, png_frame, sound);
  pc::SoftwarePc pc(&host);
  host.attach(&pc);
  set_up(pc, o);
  pc.stop_at(limit);
  auto show = fresh_show(content);
  const pc::RunOutcome outcome = Session::play(pc, *show);
  const bool exited = outcome.end == pc::RunOutcome::End::exited;
  Survey s;
  s.end = o.seconds      ? *o.seconds
          : keys.empty() ? kDefaultRecording
          : exited       ? pc.now() + kFinalScreenTime
                         : limit;
  if (exited) pc.idle_until(std::max(s.end, pc::retrace_start_ns(png_frame)));
  s.last_frame = std::max<std::uint64_t>(pc::last_retrace_by(s.end), 1);
  s.has_text = host.text_up_to(s.last_frame);
  s.png = host.png();
  host.finish_sound(s.end);
  return s;
}

// The second pass: plays the show again (it gives the same frames, bit for bit) and hands every
// refresh of the recording to `take`.
template <typename Take>
class CaptureHost final : public QuietHost {
 public:
  CaptureHost(StopSignals& signals, std::uint64_t last_frame, Take take)
      : QuietHost(signals),
        last_frame_(last_frame),
        take_(std::move(take)),
        progress_(last_frame, pc::kRefreshRate.hz()) {}
  void approach(pc::Nanos t) override {
    try {
      QuietHost::approach(t);
    } catch (const Interrupted&) {
      progress_.interrupted();
      throw;
    }
  }
  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    if (frame > last_frame_) return;
    take_(frame, screen);
    progress_.update(frame);
  }
  void done() { progress_.done(); }

 private:
  std::uint64_t last_frame_;
  Take take_;
  ProgressBar progress_;
};

template <typename Take>
void capture(const ShowContent& content, const RecordingOptions& o, const Survey& s,
             StopSignals& signals, Take take) {
  CaptureHost<Take> host(signals, s.last_frame, std::move(take));
  pc::SoftwarePc pc(&host);
  set_up(pc, o);
  pc.stop_at(pc::retrace_start_ns(s.last_frame));
  auto show = fresh_show(content);
  if (Session::play(pc, *show).end == pc::RunOutcome::End::exited)
    pc.idle_until(pc::retrace_start_ns(s.last_frame));
  host.done();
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

std::optional<RecordingFormat> recording_format_of(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "mp4") return RecordingFormat::mp4;
  if (ext == "gif") return RecordingFormat::gif;
  if (ext == "wav") return RecordingFormat::wav;
  if (ext == "png") return RecordingFormat::png;
  return std::nullopt;
}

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
