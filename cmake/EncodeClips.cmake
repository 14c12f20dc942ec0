# cmake -DFOLDER=<build>/sounds -DCLIPS=music,... -DOGGENC=<oggenc> -P EncodeClips.cmake:
# the music and the long clips, which baypark_sounds has just written into
# FOLDER as <name>.wav, become <name>.ogg (Ogg Vorbis, vorbis-tools' oggenc)
# and their WAV goes. SDL2_mixer decodes them with its own stb_vorbis.
# A fixed stream serial number, so the same clip encodes to the same bytes
# and the web build's content-hashed data keeps its name.
string(REPLACE "," ";" CLIPS "${CLIPS}")
foreach(name ${CLIPS})
  set(wav "${FOLDER}/${name}.wav")
  if(NOT EXISTS "${wav}")
    message(FATAL_ERROR "${wav} is missing: baypark_sounds did not write the clip \"${name}\"")
  endif()
  execute_process(COMMAND "${OGGENC}" --quiet --serial 1 --quality 4 --output "${FOLDER}/${name}.ogg" "${wav}"
                  RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "oggenc could not encode ${wav}: ${why}")
  endif()
  file(REMOVE "${wav}")
endforeach()
