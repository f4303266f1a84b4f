#!/bin/sh
# Writes tests/data/exif30_tags.jpg: the sample photo carrying every tag that Exif 2.31
# to 3.0 added, written by exiftool (an independent writer).
set -eu
cd "$(dirname "$0")/.."
out=tests/data/exif30_tags.jpg
cp res/sample.jpg "$out"
exiftool -config tools/exif30_tags.config -q -overwrite_original -m \
  -OffsetTime=+09:00 -OffsetTimeOriginal=-05:30 -OffsetTimeDigitized=+00:00 \
  -AmbientTemperature=-12.5 -Humidity=45.25 -Pressure=1013.2 -WaterDepth=-3.5 \
  -Acceleration=980 -CameraElevationAngle=-30.75 \
  -StandardOutputSensitivity=200 -ISOSpeedLatitudeyyy=100 -ISOSpeedLatitudezzz=3200 \
  -CompositeImage#=3 -CompositeImageCount='5 3' -CompositeImageExposureTimes='0.5 0.12 0.08 0.05 0.04 0.01 0.02 1 3 0.05 0.01 0.02' \
  -ImageTitle='Sunset over Fuji' -Photographer='Taro Yamada' -ImageEditor='Editor' \
  -CameraFirmware='Ver.1.02' -RAWDevelopingSoftware='RawDev 3' -ImageEditingSoftware='PhotoEd 2' \
  -MetadataEditingSoftware='MetaEd 1' -FocalLength=5.8 -ExifVersion=0300 \
  "$out"
