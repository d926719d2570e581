# The import benchmark, as a function for tools/bench to call: sourced after
# tools/lib.sh (VYN_TOP, VYN_BUILD, vyn_log), it runs `vyn_bench_import`.
# A generated instance (IMPORT_FILES files, IMPORT_MIB MiB in all; 20,000 and
# 2,048 by default) is imported as a folder by the stand-in core, against
# `cp -r` of the same folder. Figures are printed, not asserted.

vyn_bench_import() {
  local files=${IMPORT_FILES:-20000} mib=${IMPORT_MIB:-2048}
  local out="$VYN_BUILD/bench-import"
  rm -rf "$out"
  mkdir -p "$out/source/Generated/.minecraft/mods" "$out/home"
  printf '[General]\nname=Generated\n' > "$out/source/Generated/instance.cfg"
  printf '{"components":[{"uid":"net.minecraft","version":"1.21.1"}]}' > "$out/source/Generated/mmc-pack.json"
  vyn_log "import: generating $files files, $mib MiB"
  local size=$(( mib * 1024 * 1024 / files )) i
  head -c "$size" /dev/urandom > "$out/file.bin"
  for ((i = 0; i < files; i++)); do
    mkdir -p "$out/source/Generated/.minecraft/mods/d$((i / 500))"
    cp "$out/file.bin" "$out/source/Generated/.minecraft/mods/d$((i / 500))/f$i.jar"
  done
  sync
  "$VYN_TOP/tools/env" bash -c '
    out=$1 core=$2
    start=$(date +%s%N)
    cp -r "$out/source/Generated" "$out/copy"
    sync
    copy_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    coproc CORE { VYN_QT_HOME="$out/home" VYN_LAUNCHER_TEST=1 "$core"; }
    read -r ready <&"${CORE[0]}"
    printf "%s\n" "{\"id\":1,\"command\":\"minecraft\",\"args\":{\"action\":\"detect_instances\",\"args\":{\"path\":\"$out/source\"}}}" >&"${CORE[1]}"
    read -r detected <&"${CORE[0]}"
    start=$(date +%s%N)
    printf "%s\n" "{\"id\":2,\"command\":\"minecraft\",\"args\":{\"action\":\"import_instance\",\"args\":{\"path\":\"$out/source/Generated\"}}}" >&"${CORE[1]}"
    while read -r line <&"${CORE[0]}"; do
      case $line in *"\"id\":2"*) break ;; esac
    done
    sync
    import_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    exec {CORE[1]}>&-
    wait
    echo "import as a folder: ${import_ms} ms; cp -r: ${copy_ms} ms; ratio $(awk "BEGIN { printf \"%.2f\", $import_ms / ($copy_ms > 0 ? $copy_ms : 1) }")"
    case $line in *error*) echo "import failed: $line" ;; esac
  ' vyn-bench-import "$out" "$VYN_BUILD/bin/backend/vyn-launcher-core"
  rm -rf "$out"
}
