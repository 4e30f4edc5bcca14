# What the benchmark scripts share: a typical configuration file of about
# 1 KB in a scratch folder, and an editor state file beside the editor that
# names it, so that the editor loads it at start. Sourced; needs `work`.

write_sample_files() {
  # About 1 KB: the editor's three sections among the game's others.
  {
    printf '[environment]\r\n'
    printf 'lights = 1\r\nshadow = 1\r\nsoftshadow = 0\r\nheadinfo = 1\r\nowninfo = 1\r\nballmark = 1\r\n'
    printf 'vssmark = 1\r\nraderpos = 3\r\nrader_activity = 1\r\nmousesensitivity = 0.001500\r\n'
    printf 'mousevreverse = 0\r\neyeheight = 140.000000\r\nbirdeye = 0\r\nballtype = 1\r\nmiddle2view = 1\r\n'
    printf 'resolution = 1024x768\r\nfullscreen = 1\r\nrefresh = 60\r\nvsync = 1\r\ngamma = 1.000000\r\n\r\n'
    printf '[sound]\r\nvolume_master = 90\r\nvolume_bgm = 40\r\nvolume_announce = 100\r\nvolume_vss = 60\r\n'
    printf 'volume_env = 45\r\nvolume_me = 90\r\nvolume_others = 80\r\n3dsound = 1\r\ndevice = default\r\n\r\n'
    printf '[network]\r\nserver = 127.0.0.1\r\nport = 7000\r\ntimeout = 30\r\nretries = 3\r\n'
    printf 'lobby = lobby.example.org\r\nproxy = none\r\nbandwidth = 512\r\nlatencycheck = 1\r\n\r\n'
    printf '[display]\r\nwidth = 1024\r\nheight = 768\r\ndepth = 32\r\nantialias = 2\r\ntexture = high\r\n'
    printf 'anisotropy = 4\r\nshadowmap = 1024\r\nfog = 1\r\ngrass = 1\r\ncrowd = 1\r\n\r\n'
    printf '[keys]\r\n'
    for key in up down left right jump pass shoot sprint chat map menu camera; do printf '%s = %d\r\n' "$key" "${#key}"; done
    printf '\r\n[player]\r\nname = Player\r\nteam = 2\r\nnumber = 10\r\n\r\n'
  } >"$work/config.cfg"
  printf '[MainForm]\r\nLeft=100\r\nTop=100\r\n\r\n[Settings]\r\nFilename=%s\r\n\r\n' "$work/config.cfg" \
    > "$work/ferrowick-config.ini"
}
