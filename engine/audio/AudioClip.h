#pragma once
// A sound in memory: mono float samples in [-1, 1] at a sample rate. Shared, never changed once made.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }  // Hz, > 0
    const std::vector<float>& Samples() const { return samples; }
    size_t Frames() const { return samples.size(); }
    float Length() const;  // seconds

private:
    std::string name;
    int sampleRate;
    std::vector<float> samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clips by name ("footstep", "siren", ...), for data that names sounds. Process-wide.
class AudioClipLibrary {
public:
    static void Register(AudioClipPtr clip);            // replaces a clip of the same name
    static AudioClipPtr Find(const std::string& name);  // nullptr when unknown
    static std::vector<std::string> Names();
};

}  // namespace Engine
