// engine/audio: sounds played through AudioSource components on the channels of one backend.
//
//   auto* src = GameObject::Create("Trap")->AddComponent<AudioSource>();
//   src->clip = AudioClips::Load("Sounds/Electric");   // content/Sounds/Electric.wav, or null
//   src->loop = true;
//   src->Play();                                        // PlayDelayed(s): s seconds of real time
//   src->Stop();
//
//   auto& audio = Runtime::Current().Get<AudioSystem>();
//   audio.SetBackend(std::move(platformBackend));       // the app, at start-up
//   audio.PauseAll(); audio.ResumeAll();                // full-screen ads, losing focus
//
// Nothing here makes a sound: the backend (AudioBackend.h) does. Until the app sets one, the
// SilentAudioBackend times clips without playing them. In scene files:
// {"type": "AudioSource", "clip": "Sounds/Clock", "loop": true}; other components declare
// clip fields through engine/audio/AudioFields.h.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/WavFile.h"
