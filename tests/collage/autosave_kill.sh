#!/usr/bin/env bash
# A collage kept aside by the autosave comes back whole after its process is killed:
#   tests/collage/autosave_kill.sh TAVRO FOLDER SCRATCH
# FOLDER (the collage scenarios' folder: settings and photos) is copied to SCRATCH.
set -euo pipefail
tavro=$1 folder=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
cp -r "$folder"/. "$scratch"
cd "$scratch"
state="Form2.Picture1 Form2.Imagex Form2.Labelx Form2.Label1 Form1.maxid Form1.labelno Form1.m11"

cat > before.scn <<END
autosave-dir state
launch
folder Form1.Dir1 album/photos
click Form1.m11(5)
select Form1.File1 2 3 4
click Form1.Command7
dblclick Form2.Imagex(2)
click Form1.Command6
tick Form1.AutoSave
save-dump kept.json $state
save-dump ready.json Form1.maxid
sleep 600
END
"$tavro" --run before.scn &
pid=$!
for _ in $(seq 600); do
    [[ -f ready.json ]] && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
kill -9 "$pid" 2> /dev/null || { echo "the first run ended before it was killed" >&2; exit 1; }
{ wait "$pid"; } 2> /dev/null || true
[[ -f state/autosave.tavro ]] || { echo "nothing was kept aside" >&2; exit 1; }

cat > after.scn <<END
autosave-dir state
answer 6
launch
expect messages(0).Text "前回保存されなかった組写真があります。復元しますか。"
expect messages(0).Buttons "YesNoCancel"
save-dump restored.json $state
expect-same-file kept.json restored.json
expect Form2.Visible true
expect Form2.Caption " 組写真 *"
expect Form1.undo1.Enabled false
END
"$tavro" --run after.scn
